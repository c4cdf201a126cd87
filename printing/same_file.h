#pragma once

#include <string>

namespace korvane {

// True when writing to output would overwrite the regular file input: the same file (device and
// inode) under another name, through a symbolic or a hard link. output "-" is standard output.
bool writesOverInput(const std::string& output, const std::string& input);

} // namespace korvane
