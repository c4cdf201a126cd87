#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace korvane::watch {

// The whole korvane-watch run; the log goes to errorStream, help and version to outputStream.
int runKorvaneWatch(const std::vector<std::string>& arguments, std::FILE* outputStream,
                    std::FILE* errorStream);

} // namespace korvane::watch
