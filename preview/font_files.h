#pragma once

#include <string>

namespace korvane::preview {

// The files of the faces the pages are set in: the system's font folder on Linux, the program's own
// folder on Windows (where no DejaVu Sans Mono can be counted on).
std::string regularFontFile();
std::string boldFontFile();
// The proportional face of ESC p.
std::string proportionalRegularFontFile();
std::string proportionalBoldFontFile();

// What to do when they cannot be loaded.
std::string fontFileAdvice();

} // namespace korvane::preview
