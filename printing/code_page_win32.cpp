#include "printing/code_page.h"
#include "printing/oem_table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <windows.h>

namespace korvane {
namespace {

// The OEM byte of one ANSI byte through UTF-16, or nothing when either page lacks the character.
std::optional<char> convertByte(const CodePagePair& pair, char ansi) {
    wchar_t wide = 0;
    if (MultiByteToWideChar(pair.ansi, MB_ERR_INVALID_CHARS, &ansi, 1, &wide, 1) != 1) {
        return std::nullopt;
    }
    char oem = 0;
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(pair.oem, WC_NO_BEST_FIT_CHARS, &wide, 1, &oem, 1, nullptr, &usedDefault) != 1 ||
        usedDefault) {
        return std::nullopt;
    }
    return oem;
}

OemTable buildTable(const CodePagePair& pair) {
    if (!IsValidCodePage(pair.ansi) || !IsValidCodePage(pair.oem)) {
        throwUnsupportedCodePages(pair);
    }
    return OemTable([&](char byte) { return convertByte(pair, byte); });
}

// Set only when a pair other than the system's is chosen; the system's own pair goes through
// CharToOemBuffA.
std::optional<OemTable> chosenTable;

} // namespace

// Windows converts with the system's pair (GetACP/GetOEMCP) from the user's regional settings.
// Another pair, chosen on purpose, gets a table from the system's converters, with '?' for bytes that
// have no counterpart.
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
    // CharToOemBuffA translates in place when source and destination are the same buffer. Its count
    // is a DWORD: very long lines go piece by piece.
    constexpr std::size_t Piece = 1u << 30;
    for (std::size_t done = 0; done < bytes.size(); done += Piece) {
        const std::size_t count = std::min(Piece, bytes.size() - done);
        CharToOemBuffA(bytes.data() + done, bytes.data() + done, static_cast<DWORD>(count));
    }
}

} // namespace korvane
