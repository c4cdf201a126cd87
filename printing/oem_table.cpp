#include "oem_table.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace korvane {

OemTable::OemTable(const std::function<std::optional<char>(char)>& convertByte) {
    for (std::size_t byte = 0; byte < bytes_.size(); ++byte) {
        bytes_[byte] = convertByte(static_cast<char>(byte)).value_or('?');
        keepsAscii_ = keepsAscii_ && (byte >= 128 || bytes_[byte] == static_cast<char>(byte));
    }
}

void OemTable::convert(std::span<char> bytes) const {
    const auto convertRange = [this](char* from, char* to) {
        for (char* byte = from; byte != to; ++byte) {
            *byte = bytes_[static_cast<unsigned char>(*byte)];
        }
    };
    char* byte = bytes.data();
    char* const end = byte + bytes.size();
    if (keepsAscii_) {
        // Most of a typical line is ASCII: eight such bytes at a time are passed over whole.
        constexpr std::uint64_t HighBits = 0x8080808080808080u;
        for (; end - byte >= 8; byte += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, byte, sizeof word);
            if ((word & HighBits) != 0) {
                convertRange(byte, byte + 8);
            }
        }
    }
    convertRange(byte, end);
}

void throwUnsupportedCodePages(CodePagePair pair) {
    throw std::invalid_argument("Code pages " + std::to_string(pair.ansi) + ":" + std::to_string(pair.oem) +
                                " are not supported");
}

} // namespace korvane
