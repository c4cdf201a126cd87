#pragma once

#include "printing/code_page.h"

#include <array>
#include <ios>
#include <ostream>

namespace korvane::test {

// One ANSI byte and the byte that Windows' conversion makes of it.
struct BestFitCase {
    CodePagePair pair;
    unsigned char ansi;
    unsigned char oem;
    const char* what;
};

inline void PrintTo(const BestFitCase& c, std::ostream* out) {
    *out << c.pair.ansi << " to " << c.pair.oem << ", " << std::hex << std::uppercase << int{c.ansi} << " ("
         << c.what << ")" << std::dec;
}

// Natively against the tables, and under Wine against the Windows call.
inline constexpr std::array<BestFitCase, 34> BestFitCases{{
    // Look-alikes, where the OEM page lacks the character
    {{1252, 437}, 0xA9, 'c', "copyright sign"},
    {{1252, 437}, 0xAE, 'r', "registered sign"},
    {{1252, 437}, 0xCF, 'I', "I with diaeresis"},
    {{1252, 437}, 0x96, '-', "en dash"},
    {{1252, 437}, 0x93, '"', "left double quotation mark"},
    {{1252, 850}, 0x96, '-', "en dash"},
    {{1252, 850}, 0x84, '"', "double low-9 quotation mark"},
    {{1251, 866}, 0xA9, 'c', "copyright sign"},
    {{1251, 866}, 0xAE, 'R', "registered sign"},
    {{1250, 852}, 0xA9, 'c', "copyright sign"},
    {{1254, 857}, 0x83, 'f', "f with hook"},
    {{1255, 862}, 0xA9, 'c', "copyright sign"},
    // The OEM page's own character
    {{1252, 437}, 0xE4, 0x84, "a with diaeresis"},
    {{1252, 850}, 0xA9, 0xB8, "copyright sign"},
    {{1251, 866}, 0xC0, 0x80, "Cyrillic A"},
    {{1251, 866}, 0xB9, 0xFC, "numero sign"},
    {{1250, 852}, 0x8A, 0xE6, "S with caron"},
    {{1253, 737}, 0xC1, 0x80, "Greek Alpha"},
    {{1254, 857}, 0xD0, 0xA6, "G with breve"},
    {{1255, 862}, 0xE0, 0x80, "Hebrew alef"},
    {{1257, 775}, 0xC0, 0xB5, "A with ogonek"},
    // Neither: '?'
    {{1252, 437}, 0x80, '?', "euro sign"},
    {{1251, 866}, 0x88, '?', "euro sign"},
    {{1253, 737}, 0xA9, '?', "copyright sign"},
    {{1252, 437}, 0x81, '?', "no character in 1252"},
    {{1251, 866}, 0x98, '?', "no character in 1251"},
    // Look-alikes in the control range, which a printer would obey: '?'
    {{1252, 437}, 0x95, '?', "bullet, else 07 (bell)"},
    {{1252, 437}, 0xA4, '?', "currency sign, else 0F (condensed)"},
    {{1252, 437}, 0xA7, '?', "section sign, else 15"},
    {{1251, 866}, 0xB6, '?', "pilcrow, else 14 (double width off)"},
    {{1257, 775}, 0x85, '?', "ellipsis, else 07 (bell)"},
    // Controls stay themselves
    {{1252, 437}, 0x0F, 0x0F, "shift in"},
    {{1251, 866}, 0x1B, 0x1B, "escape"},
    {{1252, 850}, 0x00, 0x00, "zero byte"},
}};

} // namespace korvane::test
