#include "sheet_layout.h"

#include <algorithm>

namespace korvane::preview {
namespace {

constexpr double PointsPerUnit = 72.0 / UnitsPerInch;
constexpr double PointsPerMillimetre = 72 / 25.4;

} // namespace

SheetSize letterSheet() {
    return {8.5 * 72, 11 * 72};
}

SheetSize a4Sheet() {
    return {210 * PointsPerMillimetre, 297 * PointsPerMillimetre};
}

ContentBox contentBox(const Page& page, std::int32_t printWidth) {
    ContentBox box{page.printLeft, 0, page.printLeft + printWidth, page.height};
    auto include = [&box](std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + width);
        box.bottom = std::max(box.bottom, y + height);
    };
    for (const Glyph& glyph : page.glyphs) {
        include(glyph.x, glyph.y, glyph.width, glyph.height);
    }
    for (const Dot& dot : page.dots) {
        include(dot.x, dot.y, dot.size, dot.size);
    }
    return box;
}

SheetPlacement placeOnSheet(const ContentBox& content, SheetSize sheet, double offsetXmm, double offsetYmm) {
    const double width = (content.right - content.left) * PointsPerUnit;
    const double height = (content.bottom - content.top) * PointsPerUnit;
    double scale = 1;
    if (width > sheet.width) {
        scale = sheet.width / width;
    }
    if (height * scale > sheet.height) {
        scale = sheet.height / height;
    }
    return {(sheet.width - width * scale) / 2 - content.left * PointsPerUnit * scale +
                offsetXmm * PointsPerMillimetre,
            -content.top * PointsPerUnit * scale + offsetYmm * PointsPerMillimetre, scale};
}

} // namespace korvane::preview
