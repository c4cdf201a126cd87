#include "win32/design_scale.h"

#include <cmath>
#include <cstring>

namespace korvane::win32 {
namespace {

// A screen device context for measuring, released on every way out.
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() { ReleaseDC(nullptr, dc_); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

} // namespace

int DesignScale::operator()(int designPixels) const {
    return int(std::lround(designPixels * factor_));
}

Font createFont(const char* face, int points, int weight, BYTE charSet) {
    const ScreenDc screen;
    const int height = -MulDiv(points, GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
    return Font(CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}

Font createWindowFont() {
    return createFont("MS Sans Serif", 8);
}

int lineHeight(HFONT font) {
    const ScreenDc screen;
    const HGDIOBJ previous = SelectObject(screen.get(), font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.get(), &metrics);
    SelectObject(screen.get(), previous);
    return metrics.tmHeight;
}

SIZE textExtent(HFONT font, const char* text) {
    const ScreenDc screen;
    const HGDIOBJ previous = SelectObject(screen.get(), font);
    SIZE size{};
    GetTextExtentPoint32A(screen.get(), text, int(std::strlen(text)), &size);
    SelectObject(screen.get(), previous);
    return size;
}

} // namespace korvane::win32
