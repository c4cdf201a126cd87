#pragma once

#include <filesystem>

namespace korvane::watch {

// True when another program still has the file open for writing, as far as the system tells. On Linux
// a read lease is refused while a writer holds the file open (known only for the owner's local files);
// on Windows an open that shares nothing fails while any program holds the file.
bool hasWriter(const std::filesystem::path& file);

} // namespace korvane::watch
