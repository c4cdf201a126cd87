#include "oem_table.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace korvane {
namespace {

constexpr std::uint64_t HighBits = 0x8080808080808080u;

std::uint64_t word(const char* at) {
    std::uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Most lines are ASCII through and through: sixteen bytes at a time find them, the last ones
// overlapping what was already seen rather than going byte by byte.
bool isAscii(std::span<const char> bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    std::uint64_t seen = 0;
    if (bytes.size() >= 16) {
        for (; end - at > 16; at += 16) {
            seen |= word(at) | word(at + 8);
        }
        seen |= word(end - 16) | word(end - 8);
    } else if (bytes.size() >= 8) {
        seen = word(at) | word(end - 8);
    } else {
        for (; at != end; ++at) {
            seen |= static_cast<unsigned char>(*at);
        }
    }
    return (seen & HighBits) == 0;
}

} // namespace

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
        if (isAscii(bytes)) {
            return;
        }
        // Within a line that holds other bytes, eight ASCII bytes at a time are still passed over.
        for (; end - byte >= 8; byte += 8) {
            if ((word(byte) & HighBits) != 0) {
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
