#include "ui/number_field.h"

#include <charconv>
#include <cmath>

namespace korvane::ui {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t countDigits(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - from;
}

// The value rounded to the field's decimals, as plain ASCII "-1234.5": no trailing zeros, "0" for 0.
std::string plainDecimal(double value) {
    const double scale = std::pow(10.0, DecimalPlaces);
    // Beyond 2^53 a double holds no decimals to round, and scaling it could overflow.
    const double rounded = std::abs(value) < 0x1p53 ? std::round(value * scale) / scale : value;
    if (rounded == 0 || !std::isfinite(rounded))
        return "0";
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, DecimalPlaces);
    std::string text(buffer, result.ptr);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// plainDecimal's text in the user's separators, with or without thousands separators.
std::string localised(const std::string& plain, const NumberFormat& format, bool groupThousands) {
    const std::size_t point = plain.find('.');
    const std::size_t integerEnd = point == std::string::npos ? plain.size() : point;
    const std::size_t digitsStart = plain[0] == '-' ? 1 : 0;
    std::string text = plain.substr(0, digitsStart);
    for (std::size_t i = digitsStart; i < integerEnd; ++i) {
        if (groupThousands && i > digitsStart && (integerEnd - i) % 3 == 0)
            text += format.thousandsSeparator;
        text += plain[i];
    }
    if (point != std::string::npos)
        text += format.decimalSeparator + plain.substr(point + 1);
    return text;
}

} // namespace

std::string withoutThousands(std::string_view text, const NumberFormat& format) {
    std::string plain(text);
    const std::string& separator = format.thousandsSeparator;
    if (separator.empty())
        return plain;
    for (std::size_t at = plain.find(separator); at != std::string::npos; at = plain.find(separator, at))
        plain.erase(at, separator.size());
    return plain;
}

bool readsAsNumber(std::string_view text, const NumberFormat& format, int maxDecimals) {
    const std::string plain = withoutThousands(text, format);
    std::size_t at = 0;
    if (at < plain.size() && (plain[at] == '-' || plain[at] == '+'))
        ++at;
    at += countDigits(plain, at);
    if (at == plain.size())
        return true;
    const std::string& point = format.decimalSeparator;
    if (point.empty() || plain.compare(at, point.size(), point) != 0)
        return false;
    at += point.size();
    const std::size_t decimals = countDigits(plain, at);
    if (at + decimals != plain.size())
        return false;
    return maxDecimals < 0 || decimals <= std::size_t(maxDecimals);
}

std::optional<std::string> acceptTyped(std::string_view before, std::string_view typed,
                                       std::string_view after, const NumberFormat& format) {
    std::string entered(typed);
    if ((typed == "." || typed == ",") && typed != format.thousandsSeparator)
        entered = format.decimalSeparator;
    std::string candidate(before);
    candidate += entered;
    candidate += after;
    if (!readsAsNumber(candidate, format, DecimalPlaces))
        return std::nullopt;
    return entered;
}

bool acceptsText(std::string_view text, const NumberFormat& format) {
    return readsAsNumber(text, format);
}

double numberValue(std::string_view text, const NumberFormat& format) {
    if (!readsAsNumber(text, format))
        return 0;
    std::string plain = withoutThousands(text, format);
    bool negative = false;
    if (!plain.empty() && (plain[0] == '-' || plain[0] == '+')) {
        negative = plain[0] == '-';
        plain.erase(0, 1);
    }
    if (const std::size_t point = plain.find(format.decimalSeparator);
        !format.decimalSeparator.empty() && point != std::string::npos)
        plain.replace(point, format.decimalSeparator.size(), ".");
    // "", "." and "5." are what a user leaves half typed; they read as far as they go.
    if (plain.empty() || plain == ".")
        return 0;
    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec != std::errc())
        return 0;
    return negative ? -value : value;
}

std::string editText(double value, const NumberFormat& format) {
    const std::string plain = plainDecimal(value);
    return plain == "0" ? std::string() : localised(plain, format, false);
}

std::string displayText(double value, const NumberFormat& format,
                        const std::function<bool(std::string_view text)>& fits, std::string_view ellipsis) {
    const std::string plain = plainDecimal(value);
    std::string grouped = localised(plain, format, true);
    if (!fits || fits(grouped))
        return grouped;
    std::string ungrouped = localised(plain, format, false);
    if (fits(ungrouped))
        return ungrouped;
    for (std::size_t kept = plain.size() - 1; kept > 0; --kept) {
        std::string cut = localised(plain.substr(0, kept), format, false) + std::string(ellipsis);
        if (fits(cut))
            return cut;
    }
    return std::string(ellipsis);
}

} // namespace korvane::ui
