#include "printing/code_page.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace korvane {

// Windows converts with the system's own pair (GetACP/GetOEMCP), which the user chooses in the
// system's regional settings; CharToOemBuffA offers no other. Asking for that pair is accepted, any
// other pair is refused rather than silently printed with the wrong one.
void SetCodePages(CodePagePair pair) {
    const CodePagePair system{static_cast<int>(GetACP()), static_cast<int>(GetOEMCP())};
    if (pair != system) {
        throw std::invalid_argument("Code pages " + std::to_string(pair.ansi) + ":" +
                                    std::to_string(pair.oem) + " are not the system's " +
                                    std::to_string(system.ansi) + ":" + std::to_string(system.oem) +
                                    "; Windows converts with its own pair");
    }
}

// CharToOemBuffA may translate in place when source and destination are the same buffer.
void convertToOemInPlace(std::string& bytes) {
    // The length is a DWORD: convert very long lines piece by piece.
    constexpr std::size_t Piece = 1u << 30;
    for (std::size_t done = 0; done < bytes.size(); done += Piece) {
        const std::size_t count = std::min(Piece, bytes.size() - done);
        CharToOemBuffA(bytes.data() + done, bytes.data() + done, static_cast<DWORD>(count));
    }
}

} // namespace korvane
