#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::fuzz {

// The line rules written as plainly as possible, one byte at a time, to check the reader against.
std::vector<std::string> modelLines(std::string_view bytes);

struct JobModelSettings {
    int mode = 0;
    double pageLines = 66;
    bool automaticFeed = true;
    std::int32_t manualPageLength = 67;
};

struct JobModelResult {
    std::string stream;
    std::int64_t pages = 0;    // the page label at the end
    std::int64_t endPages = 0; // the spooler's page ends
};

// The byte stream a job writes for these lines (already converted when conversion is on).
JobModelResult modelJob(const std::vector<std::string>& lines, const JobModelSettings& settings);

} // namespace korvane::fuzz
