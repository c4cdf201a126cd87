#include "printing/code_page_win32.h"

#include "printing/oem_table.h"

#include <algorithm>
#include <array>
#include <optional>
#include <windows.h>

namespace korvane {
namespace {

OemTable buildTable(const CodePagePair& pair) {
    if (!IsValidCodePage(pair.ansi) || !IsValidCodePage(pair.oem)) {
        throwUnsupportedCodePages(pair);
    }
    return OemTable([&](char byte) { return windowsOemByte(pair, byte); });
}

// Set only when a pair other than the system's is chosen; the system's own pair goes through
// CharToOemBuffA.
std::optional<OemTable> chosenTable;

} // namespace

// Default flags on both calls, as CharToOemBuffA has them: bytes outside the ANSI page keep their
// code point, and characters outside the OEM page take their best fit or the default '?'.
char windowsOemByte(CodePagePair pair, char ansi) {
    wchar_t wide = 0;
    char oem = '?';
    if (MultiByteToWideChar(pair.ansi, 0, &ansi, 1, &wide, 1) != 1 ||
        WideCharToMultiByte(pair.oem, 0, &wide, 1, &oem, 1, nullptr, nullptr) != 1) {
        return '?';
    }
    return printableOemByte(ansi, oem);
}

// Windows converts with the system's pair (GetACP/GetOEMCP) from the user's regional settings.
// Another pair, chosen on purpose, gets a table from the system's converters.
void SetCodePages(CodePagePair pair) {
    if (pair == CodePagePair{static_cast<int>(GetACP()), static_cast<int>(GetOEMCP())}) {
        chosenTable.reset();
        return;
    }
    chosenTable = buildTable(pair);
}

void convertToOemInPlace(std::span<char> bytes) {
    if (chosenTable) {
        chosenTable->convert(bytes);
        return;
    }
    // CharToOemBuffA from a copy of each piece, so that its control bytes can be told from the
    // line's own.
    std::array<char, 4096> ansi{};
    for (std::size_t done = 0; done < bytes.size(); done += ansi.size()) {
        const auto piece = bytes.subspan(done, std::min(ansi.size(), bytes.size() - done));
        std::ranges::copy(piece, ansi.begin());
        CharToOemBuffA(ansi.data(), piece.data(), static_cast<DWORD>(piece.size()));
        for (std::size_t index = 0; index < piece.size(); ++index) {
            piece[index] = printableOemByte(ansi[index], piece[index]);
        }
    }
}

} // namespace korvane
