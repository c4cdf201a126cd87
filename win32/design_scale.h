#pragma once

#include "win32/gdi_object.h"

#include <windows.h>

namespace korvane::win32 {

// Positions and sizes are designed at 96 DPI for a font whose line is 13 pixels high; a font with
// another line height scales every one of them in the same proportion.
class DesignScale {
public:
    static constexpr int DesignLineHeight = 13;

    explicit DesignScale(int lineHeight) : factor_(double(lineHeight) / DesignLineHeight) {}

    int operator()(int designPixels) const;
    double factor() const { return factor_; }

private:
    double factor_;
};

// A font of the given size in points at the screen's DPI.
Font createFont(const char* face, int points, int weight = FW_NORMAL, BYTE charSet = DEFAULT_CHARSET);
// The window font: "MS Sans Serif", 8 points.
Font createWindowFont();
int lineHeight(HFONT font);
// Width and height of text drawn in font, on one line.
SIZE textExtent(HFONT font, const char* text);

} // namespace korvane::win32
