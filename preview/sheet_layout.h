#pragma once

#include "page.h"

#include <cstdint>

namespace korvane::preview {

// A sheet of the printer's paper, in points.
struct SheetSize {
    double width = 0;
    double height = 0;
    bool operator==(const SheetSize&) const = default;
};

SheetSize letterSheet();
SheetSize a4Sheet();

// What of a form page must reach the sheet, in page units from the form's top left: the head's
// reach across the whole form length, and anything printed beyond it.
struct ContentBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

ContentBox contentBox(const Page& page, std::int32_t printWidth);

// Where a form page goes on a sheet: its top left corner on the sheet in points, and the scale that
// maps its points onto the sheet's.
struct SheetPlacement {
    double x = 0;
    double y = 0;
    double scale = 1;
};

// One form page on one sheet, never split: at full size when its content fits, else scaled down
// until it does; the content centred across the sheet and its top at the sheet's top, then moved
// by the offset (millimetres, right and down), which may move it off the sheet as asked.
SheetPlacement placeOnSheet(const ContentBox& content, SheetSize sheet, double offsetXmm = 0,
                            double offsetYmm = 0);

} // namespace korvane::preview
