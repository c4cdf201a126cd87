#pragma once

#include "code_page.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace korvane {

// A byte-for-byte ANSI to OEM table, for platforms without a system conversion for the chosen pair.
class OemTable {
public:
    // convertByte gives the OEM byte of an ANSI byte, or nothing; such bytes become '?'.
    explicit OemTable(const std::function<std::optional<char>(char)>& convertByte);

    void convert(std::span<char> bytes) const;

private:
    std::array<char, 256> bytes_{};
    bool keepsAscii_ = true; // every byte below 0x80 stands for itself
};

[[noreturn]] void throwUnsupportedCodePages(CodePagePair pair);

} // namespace korvane
