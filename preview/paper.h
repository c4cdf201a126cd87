#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvane::preview {

// Every position and length of the page model is in these units: 1/720 inch, fine enough for all
// the printer's horizontal and vertical steps (1/60, 1/180, 1/216 excepted, 1/360, and 80 dpi
// images), and exactly 1/10 of a PDF point.
inline constexpr std::int32_t UnitsPerInch = 720;

// The paper loaded in the printer and the area its head can reach.
struct PaperSettings {
    std::int32_t width = 0;      // of the sheet or the fanfold form
    std::int32_t formLength = 0; // default page length: the form's or the sheet's height
    std::int32_t printLeft = 0;  // left edge of column 0, from the paper's left edge
    std::int32_t printWidth = 0; // reach of the head from printLeft: 8 in gives 80 columns at 10 cpi
    bool continuous = true;      // fanfold paper (pages break at the form length) or cut sheets
    bool operator==(const PaperSettings&) const = default;
};

PaperSettings letterPaper();     // continuous 8.5 x 11 in, 8 in print width (the default)
PaperSettings twelveInchPaper(); // continuous 8.5 x 12 in
PaperSettings a4Paper();         // A4 cut sheets
PaperSettings widePaper();       // continuous 14 7/8 x 11 in on a 15 in carriage, 136 columns

// "letter", "12in", "a4" or "wide"; nothing for other names.
std::optional<PaperSettings> paperByName(std::string_view name);

} // namespace korvane::preview
