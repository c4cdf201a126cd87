#pragma once

#include "job_options.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::cli {

struct Options : JobOptions, ProgramSwitches {
    std::string file;
    std::optional<std::string> preview; // a PDF or PNG pages of the stream instead of printing
    bool listPrinters = false;
};

// Reads the command line (arguments without the program name); throws UsageError.
Options parseOptions(const std::vector<std::string>& arguments);

std::string usageText();

} // namespace korvane::cli
