#pragma once

#include "printing/code_page.h"

#include <array>
#include <span>

namespace korvane {

// The OEM byte of every ANSI byte of one pair, as the Windows build converts it (windowsOemByte).
struct BestFitTable {
    CodePagePair pair;
    std::array<unsigned char, 256> oem;
};

// One table for each pair of localeCodePagePairs, generated under Wine by
// tools/generate_best_fit_tables.cpp.
std::span<const BestFitTable> bestFitTables();

} // namespace korvane
