#pragma once

#include "job_options.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::cli {

struct Options : JobOptions {
    std::string file;
    std::optional<std::string> preview; // a PDF or PNG pages of the stream instead of printing
    bool listPrinters = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Reads the command line (arguments without the program name); throws UsageError.
Options parseOptions(const std::vector<std::string>& arguments);

std::string usageText();

} // namespace korvane::cli
