#include "font_files.h"

#include <windows.h>

namespace korvane::preview {
namespace {

std::string besideProgram(const char* name) {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return name;
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of("\\/") + 1) + name;
}

} // namespace

std::string regularFontFile() {
    return besideProgram(KORVANE_FONT_REGULAR);
}

std::string boldFontFile() {
    return besideProgram(KORVANE_FONT_BOLD);
}

std::string proportionalRegularFontFile() {
    return besideProgram(KORVANE_PROPORTIONAL_FONT_REGULAR);
}

std::string proportionalBoldFontFile() {
    return besideProgram(KORVANE_PROPORTIONAL_FONT_BOLD);
}

std::string fontFileAdvice() {
    return "it belongs beside the program";
}

} // namespace korvane::preview
