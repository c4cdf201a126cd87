#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane::ui {

// Splits a whole command line (Windows hands a program one string) into its arguments, the program's
// own name first. Arguments are separated by runs of blanks and control characters (codes 1 to 32);
// a stretch between double quotes may hold blanks, and its quotes are dropped; an empty pair of
// double quotes at the start of an argument is skipped. An unclosed quote runs to the end.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

} // namespace korvane::ui
