#pragma once

#include "printing/code_page.h"

namespace korvane {

// One ANSI byte as Windows converts it between any two of its code pages: through UTF-16, with the
// look-alikes (best fit) that CharToOemBuffA gives, and no new control bytes (printableOemByte).
char windowsOemByte(CodePagePair pair, char ansi);

} // namespace korvane
