#pragma once

#include "job_options.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace korvane::watch {

struct WatchOptions : cli::JobOptions, cli::ProgramSwitches {
    std::vector<std::string> folders;
    std::chrono::milliseconds settle{1000};
    bool deletePrinted = false;
    bool once = false;
    std::optional<std::string> stream; // a pipe, a device or "-" cut into jobs
    std::chrono::milliseconds idle{3000};
};

// Reads the command line (arguments without the program name); throws cli::UsageError.
WatchOptions parseWatchOptions(const std::vector<std::string>& arguments);

std::string watchUsageText();

} // namespace korvane::watch
