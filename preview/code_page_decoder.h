#pragma once

#include <array>

namespace korvane::preview {

// The Unicode character of each byte 0x00-0xFF in a DOS code page (437, 850, 852, 866), U+FFFD for
// a byte the system does not decode. iconv on Linux, the system's own tables on Windows.
std::array<char32_t, 256> decodeCodePage(int codePage);

} // namespace korvane::preview
