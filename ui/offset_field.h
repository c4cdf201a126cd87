#pragma once

#include "ui/number_field.h"

#include <optional>
#include <string>
#include <string_view>

// The print offset box's fields, for a window whose fields are plain text: millimetres with at most one
// decimal, in the user's decimal separator, within +-MaxOffsetMillimetres.
namespace korvane::ui {

inline constexpr int OffsetDecimals = 1;

// What a field shows for an offset: rounded to one decimal, without thousands separators; "0" for 0.
std::string offsetText(double millimetres, const NumberFormat& format);
// The offset a field's text gives; nothing for a text that is no such number (empty, "-", too many
// decimals, thousands separators, beyond the limits).
std::optional<double> offsetValue(std::string_view text, const NumberFormat& format);
// What the box says of a text it cannot take: "Enter the offset ... between -1000 and 1000".
std::string offsetInvalidText();

} // namespace korvane::ui
