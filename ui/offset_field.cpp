#include "ui/offset_field.h"

#include "printing/printer_preferences.h"
#include "ui/preview_texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace korvane::ui {

std::string offsetText(double millimetres, const NumberFormat& format) {
    const std::string text = editText(std::round(millimetres * 10) / 10, format);
    return text.empty() ? "0" : text;
}

std::optional<double> offsetValue(std::string_view text, const NumberFormat& format) {
    // A text half typed ("", "-") reads as 0 in a number field; here it is no offset at all.
    const bool hasDigit = std::any_of(text.begin(), text.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    // Nor are thousands separators taken: "2.5" must not become 25 mm where "." groups thousands.
    const bool grouped =
        !format.thousandsSeparator.empty() && text.find(format.thousandsSeparator) != std::string_view::npos;
    if (!hasDigit || grouped || !readsAsNumber(text, format, OffsetDecimals))
        return std::nullopt;
    const double value = numberValue(text, format);
    if (std::abs(value) > MaxOffsetMillimetres)
        return std::nullopt;
    return value;
}

std::string offsetInvalidText() {
    const auto limit = std::to_string(int(MaxOffsetMillimetres));
    return std::string(texts::OffsetInvalid) + " -" + limit + " " + texts::OffsetInvalidAnd + " " + limit;
}

} // namespace korvane::ui
