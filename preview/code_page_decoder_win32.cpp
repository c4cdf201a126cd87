#include "code_page_decoder.h"

#include <windows.h>

namespace korvane::preview {

std::array<char32_t, 256> decodeCodePage(int codePage) {
    std::array<char32_t, 256> chart{};
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t out[2]{};
        // The DOS pages are single-byte tables inside the Basic Multilingual Plane: one byte, one unit.
        const int units =
            MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, &in, 1, out, 2);
        chart[static_cast<std::size_t>(byte)] = units == 1 ? static_cast<char32_t>(out[0]) : char32_t{0xFFFD};
    }
    return chart;
}

} // namespace korvane::preview
