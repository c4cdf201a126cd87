#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::server {

// One page of dots as a raster gives it: row after row, true for a dot to print.
struct DotPage {
    int width = 0;
    int height = 0;
    int xDpi = 0;
    int yDpi = 0;
    std::vector<std::uint8_t> dots; // width * height, 1 = black

    DotPage(int pageWidth, int pageHeight, int horizontalDpi, int verticalDpi)
        : width(pageWidth), height(pageHeight), xDpi(horizontalDpi), yDpi(verticalDpi),
          dots(static_cast<std::size_t>(pageWidth) * static_cast<std::size_t>(pageHeight)) {}
    bool dot(int x, int y) const { return dots[static_cast<std::size_t>(y) * width + x] != 0; }
};

// The bit-image modes: every ESC/P printer has the 8-dot one; 24-pin printers also print the
// 24-dot one.
struct GraphicsMode {
    int pins;
    int density; // ESC * m
    int xDpi;
    int yDpi;
};
inline constexpr GraphicsMode EightDotMode{8, 1, 120, 72};
inline constexpr GraphicsMode TwentyFourDotMode{24, 39, 180, 180};

// The mode for a printer with this many pins (9 or 24).
GraphicsMode graphicsModeForPins(int pins);

// What starts a graphics job: the printer's reset, so that no text settings shift the dots.
inline constexpr std::string_view GraphicsJobStart = "\x1B@";

// One page as ESC/P bit-image bands, each band ESC * m nL nH and its columns (top pin in the high
// bit), then CR; the paper moves one band with ESC J (24/216 inch on 9-pin printers, 24/180 on
// 24-pin ones: one band either way); blank bands only move the paper; the page ends with FF.
// A page of another resolution is sampled at the mode's dots.
std::string encodePage(const DotPage& page, GraphicsMode mode);

} // namespace korvane::server
