#include "best_fit_tables.h"
#include "code_page.h"
#include "oem_table.h"

#include <algorithm>
#include <array>
#include <iconv.h>
#include <optional>

namespace korvane {
namespace {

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

// The pairs that the locales choose convert as on Windows, look-alikes included, from tables made
// there; any other pair through iconv, where a character the OEM page lacks becomes '?'.
OemTable buildTable(CodePagePair pair) {
    const auto tables = bestFitTables();
    if (const auto table = std::ranges::find(tables, pair, &BestFitTable::pair); table != tables.end()) {
        return OemTable(
            [&](char byte) { return static_cast<char>(table->oem[static_cast<unsigned char>(byte)]); });
    }
    IconvDescriptor converter(iconvName(pair.oem), iconvName(pair.ansi));
    if (!converter.valid()) {
        throwUnsupportedCodePages(pair);
    }
    return OemTable([&](char byte) { return converter.convertByte(byte); });
}

// Built once, on the first conversion or when the pair is chosen; each thread has its own, so that
// the print server's printers convert their jobs at once, each with its own pair.
thread_local std::optional<OemTable> activeTable;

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

void convertToOemInPlace(std::span<char> bytes) {
    currentTable().convert(bytes);
}

} // namespace korvane
