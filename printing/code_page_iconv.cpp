#include "code_page.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace korvane {
namespace {

struct OemTable {
    std::array<char, 256> bytes{};
    bool keepsAscii = false; // every byte below 0x80 stands for itself
};

class IconvDescriptor {
public:
    IconvDescriptor(const std::string& to, const std::string& from)
        : descriptor_(iconv_open(to.c_str(), from.c_str())) {}
    ~IconvDescriptor() {
        if (valid()) {
            iconv_close(descriptor_);
        }
    }
    IconvDescriptor(const IconvDescriptor&) = delete;
    IconvDescriptor& operator=(const IconvDescriptor&) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    // The single byte that `byte` converts to, or nothing when it has no single-byte counterpart.
    std::optional<char> convertByte(char byte) {
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        char in = byte;
        std::array<char, 8> out{};
        char* inPointer = &in;
        char* outPointer = out.data();
        std::size_t inLeft = 1;
        std::size_t outLeft = out.size();
        if (iconv(descriptor_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) ||
            out.size() - outLeft != 1) {
            return std::nullopt;
        }
        return out[0];
    }

private:
    iconv_t descriptor_;
};

std::string iconvName(int codePage) {
    return "CP" + std::to_string(codePage);
}

OemTable buildTable(CodePagePair pair) {
    IconvDescriptor converter(iconvName(pair.oem), iconvName(pair.ansi));
    if (!converter.valid()) {
        throw std::invalid_argument("Code pages " + std::to_string(pair.ansi) + ":" +
                                    std::to_string(pair.oem) + " are not supported");
    }
    OemTable table;
    for (std::size_t byte = 0; byte < table.bytes.size(); ++byte) {
        table.bytes[byte] = converter.convertByte(static_cast<char>(byte)).value_or('?');
    }
    table.keepsAscii = true;
    for (std::size_t byte = 0; byte < 128; ++byte) {
        table.keepsAscii = table.keepsAscii && table.bytes[byte] == static_cast<char>(byte);
    }
    return table;
}

// Built once, on the first conversion or when the pair is chosen.
std::optional<OemTable> activeTable;

const OemTable& currentTable() {
    if (!activeTable) {
        activeTable = buildTable(defaultCodePages());
    }
    return *activeTable;
}

} // namespace

void SetCodePages(CodePagePair pair) {
    activeTable = buildTable(pair);
}

void convertToOemInPlace(std::string& bytes) {
    const OemTable& table = currentTable();
    const auto convert = [&](char* from, char* to) {
        for (char* byte = from; byte != to; ++byte) {
            *byte = table.bytes[static_cast<unsigned char>(*byte)];
        }
    };
    char* byte = bytes.data();
    char* const end = byte + bytes.size();
    if (table.keepsAscii) {
        // Most of a typical line is ASCII: eight such bytes at a time are passed over whole.
        constexpr std::uint64_t HighBits = 0x8080808080808080u;
        for (; end - byte >= 8; byte += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, byte, sizeof word);
            if ((word & HighBits) != 0) {
                convert(byte, byte + 8);
            }
        }
    }
    convert(byte, end);
}

} // namespace korvane
