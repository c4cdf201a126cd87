#pragma once

#include <cstdint>
#include <span>

namespace korvane::preview {

// How the parameters after ESC and a command byte are laid out.
enum class ParameterShape : std::uint8_t {
    Fixed,          // `count` bytes
    FormLength,     // ESC C: n, or 0 and n
    NulTerminated,  // `count` leading bytes, then values up to a NUL (at most `limit` values)
    LengthPrefixed, // a letter, a 16-bit length, that many bytes (ESC ( x)
    BitImage,       // `count` bytes (a mode when 3), a 16-bit column count, the columns
    NineDotImage,   // ESC ^: mode, 16-bit column count, two bytes a column
    Download,       // ESC &: NUL, first and last code, then per character 3 bytes and its columns
    Raster,         // ESC .: c v h m and a 16-bit dot count, then the (possibly run-length) rows
};

struct CommandShape {
    ParameterShape shape = ParameterShape::Fixed;
    std::uint8_t count = 0;
    std::uint8_t limit = 0;
};

// The parameter layout of ESC followed by `command`; unknown commands take no parameters.
CommandShape escapeCommandShape(unsigned char command);

// One column of a bit image, in the page's units.
struct ImageMode {
    std::int32_t step = 0;     // between columns
    std::int32_t dotPitch = 0; // between dots of a column
    std::uint8_t bytesPerColumn = 1;
    bool drawn = true; // false: an unknown mode, consumed and not printed
    std::uint8_t dotsPerColumn = 8 * bytesPerColumn;
    std::int32_t dotSize = 0; // the diameter of the dot the pin leaves
};

// ESC * m; ESC K, L, Y and Z are modes 0 to 3.
ImageMode imageMode(int mode);
int impliedImageMode(unsigned char command);
// ESC ^ m: 9-dot columns in the density of the 8-dot mode m, two bytes a column.
ImageMode nineDotImageMode(int mode);

// ESC . c v h m nL nH: rows of dots, the leftmost dot in the most significant bit.
struct RasterBand {
    std::int32_t rowPitch = 0; // between rows
    std::int32_t step = 0;     // between dots of a row
    std::uint32_t rows = 0;
    std::uint32_t dotsPerRow = 0;
    std::int32_t dotSize = 0;
    bool drawn = true; // false: a density the printers do not have, consumed and not printed

    std::uint32_t bytesPerRow() const { return (dotsPerRow + 7) / 8; }
};
RasterBand rasterBand(std::span<const unsigned char> parameters); // v h m nL nH

} // namespace korvane::preview
