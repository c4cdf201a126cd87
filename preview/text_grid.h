#pragma once

#include "page.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::preview {

// The size of one cell of a text grid: 10 cpi and 6 lines per inch unless told otherwise.
struct GridCell {
    std::int32_t width = UnitsPerInch / 10;
    std::int32_t height = UnitsPerInch / 6;
};

// A page's text as lines of UTF-8: each glyph goes to the row and column of the grid cell its
// top left corner falls in (row 0 at the top of the form, column 0 at the page's printLeft);
// a later glyph in the same cell replaces an earlier one unless it is a space. Trailing spaces
// and trailing empty lines are left out.
std::vector<std::string> textGrid(const Page& page, GridCell cell = {});

void appendUtf8(std::string& text, char32_t code);

} // namespace korvane::preview
