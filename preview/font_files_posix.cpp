#include "font_files.h"

namespace korvane::preview {

std::string regularFontFile() {
    return KORVANE_FONT_REGULAR;
}

std::string boldFontFile() {
    return KORVANE_FONT_BOLD;
}

std::string proportionalRegularFontFile() {
    return KORVANE_PROPORTIONAL_FONT_REGULAR;
}

std::string proportionalBoldFontFile() {
    return KORVANE_PROPORTIONAL_FONT_BOLD;
}

std::string fontFileAdvice() {
    return "on Debian: apt-get install fonts-dejavu-core";
}

} // namespace korvane::preview
