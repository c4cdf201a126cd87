#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace korvane::cli {

enum ExitStatus { Success = 0, JobFailed = 1, UsageFailed = 2 };

// The whole korvane-print run; messages go to errorStream, help and version to outputStream.
int runKorvanePrint(const std::vector<std::string>& arguments, std::FILE* outputStream,
                    std::FILE* errorStream);

} // namespace korvane::cli
