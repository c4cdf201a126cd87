#pragma once

#include "paper.h"

#include <cstdint>
#include <functional>
#include <ratio>
#include <vector>

namespace korvane::preview {

// How a character was printed; several may be set at once.
using Attributes = std::uint16_t;
namespace attribute {
inline constexpr Attributes Bold = 1 << 0;
inline constexpr Attributes DoubleStrike = 1 << 1;
inline constexpr Attributes Italic = 1 << 2;
inline constexpr Attributes Underline = 1 << 3;
inline constexpr Attributes Condensed = 1 << 4;
inline constexpr Attributes DoubleWidth = 1 << 5;
inline constexpr Attributes DoubleHeight = 1 << 6;
inline constexpr Attributes Superscript = 1 << 7;
inline constexpr Attributes Subscript = 1 << 8;
inline constexpr Attributes StrikeThrough = 1 << 9;
inline constexpr Attributes Overscore = 1 << 10;
inline constexpr Attributes Proportional = 1 << 11; // in the proportional font, as wide as its own advance
} // namespace attribute

// Superscript and subscript characters are this much of a character's size, in a cell of the full
// width.
using ScriptSize = std::ratio<2, 3>;

// One printed character. It fills the cell [x, x + width) x [y, y + height): width is its pitch
// (double width included; ESC SP's extra space lies beside the cell), height is its nominal size,
// 1/6 in for ordinary text, ScriptSize of it for superscript and subscript. y is where the top
// of the character is.
// Spaces are placed too, so that underlining runs through them.
struct Glyph {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    char32_t code = 0; // Unicode, after the character table and the international set
    Attributes attributes = 0;
    bool operator==(const Glyph&) const = default;
};

// One dot of a bit image: a round dot of the given diameter centred on x, y.
struct Dot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t size = 0;
    bool operator==(const Dot&) const = default;
};

// One page as it leaves the printer. Positions are from the paper's top left corner.
struct Page {
    int number = 0;             // 1, 2, ...
    std::int32_t width = 0;     // of the paper
    std::int32_t height = 0;    // the form length in effect (continuous paper) or the sheet's height
    std::int32_t printLeft = 0; // x of column 0, for text grids
    std::vector<Glyph> glyphs;  // in the order they were printed
    std::vector<Dot> dots;
};

// Receives each finished page. The page is reused afterwards: copy what must outlive the call.
using PageSink = std::function<void(const Page&)>;

} // namespace korvane::preview
