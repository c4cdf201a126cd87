#pragma once

#include "job_options.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane::cli {

struct Options : JobOptions, ProgramSwitches {
    std::string file;
    std::optional<std::string> preview; // a PDF or PNG pages of the stream instead of printing
    bool listPrinters = false;
    std::optional<bool> render; // pages (true) or raw bytes (false); none: the printer's remembered choice
    std::optional<std::pair<double, double>> offset; // millimetres right and down, for pages
};

// Reads the command line (arguments without the program name); throws UsageError.
Options parseOptions(const std::vector<std::string>& arguments);

std::string usageText();

} // namespace korvane::cli
