#pragma once

#include "preview/escp_interpreter.h"
#include "preview/text_grid.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::test {

// The print modes of the job with the width of their characters.
struct JobMode {
    int index;
    const char* name;
    std::int32_t pitch; // in page units
};
inline constexpr JobMode JobModes[] = {{0, "Standard", preview::UnitsPerInch / 10},
                                       {1, "StandardElite", preview::UnitsPerInch / 12},
                                       {2, "Condensed", 42 /* 1/17.14 in */},
                                       {3, "CondensedElite", preview::UnitsPerInch / 20}};

inline void PrintTo(const JobMode& mode, std::ostream* out) {
    *out << mode.name;
}

// The raw stream the print job sends for text (conversion off) in the given mode and feed.
std::string jobStream(int mode, bool automaticFeed, const std::string& text);

// Every page's text grid, the cells as wide as pitch.
using PageTexts = std::vector<std::vector<std::string>>;
PageTexts gridPages(std::string_view stream, std::int32_t pitch,
                    const preview::InterpreterOptions& options = {});

// `pdftotext -layout` of a PDF, one entry per page, trailing blanks and trailing empty lines left out.
PageTexts pdfPages(const std::string& pdfFile);

// A line with every run of blanks made one blank and none at either end. pdftotext lays out the
// columns of a line by its own rules, so only words and their order are compared exactly.
std::string collapseBlanks(std::string_view line);
PageTexts collapseBlanks(const PageTexts& pages);

// Pages and lines the same; a failure names the first line that differs.
testing::AssertionResult samePages(const PageTexts& actual, const PageTexts& expected);

// Runs a program to its end; its standard output.
std::string outputOf(const std::vector<std::string>& command);

} // namespace korvane::test
