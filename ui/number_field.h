#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The number field's rules (edtPage1, edtPage2), the same in every window. Texts are the window's
// own encoding (UTF-8 or the ANSI code page); digits, signs, "." and "," are ASCII in both, and the
// separators are whole strings, so a separator of several bytes works as well.
namespace korvane::ui {

// The user's separators, from the locale.
struct NumberFormat {
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
};

inline constexpr int DecimalPlaces = 2;

// text without any thousands separator.
std::string withoutThousands(std::string_view text, const NumberFormat& format);

// True when text, thousands separators taken out, is a number or the start of one: an optional sign,
// digits, and at most one decimal separator followed by at most maxDecimals digits (any number of
// them when maxDecimals is negative). "", "-" and "1." qualify, since the user may be typing them.
bool readsAsNumber(std::string_view text, const NumberFormat& format, int maxDecimals = -1);

// A printable character typed into the field, where before and after are the texts left and right of
// the selection (or of the cursor). Gives what goes in, or nothing when the key is refused with a beep.
// "." and "," both enter the decimal separator, unless the key is the thousands separator itself.
std::optional<std::string> acceptTyped(std::string_view before, std::string_view typed,
                                       std::string_view after, const NumberFormat& format);

// Whether the field takes text that arrived otherwise than by a typed key (a paste, a drop); a refused
// text is replaced by the latest text taken, selected, with a beep.
bool acceptsText(std::string_view text, const NumberFormat& format);

// The field's value: its text read afresh, thousands separators ignored; empty or unreadable text
// gives 0.
double numberValue(std::string_view text, const NumberFormat& format);

// The text the user edits once the field has the focus: the value to two decimals without trailing
// zeros or thousands separators; empty for 0.
std::string editText(double value, const NumberFormat& format);

// The text shown while the field has no focus: like editText with thousands separators, and "0" for 0.
// When fits says that text does not fit the field, it is shown without its thousands separators; when
// that does not fit either, as much of its start as fits is followed by ellipsis, so that a value cut
// short never reads as another number.
std::string displayText(double value, const NumberFormat& format,
                        const std::function<bool(std::string_view text)>& fits = {},
                        std::string_view ellipsis = "...");

} // namespace korvane::ui
