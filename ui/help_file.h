#pragma once

#include <string>

namespace korvane::ui {

// The help file's name for a program file: its full path with the extension replaced by ".chm"; a
// name without an extension gets ".chm" appended.
std::string helpFileFor(const std::string& programFile);

} // namespace korvane::ui
