#include "printer_preferences.h"

#include <charconv>
#include <cmath>

namespace korvane {
namespace {

constexpr std::string_view EscpBytesWord = "escp";
constexpr std::string_view PagesWord = "pages";

bool parseMillimetres(std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && std::isfinite(value) &&
           std::fabs(value) <= MaxOffsetMillimetres;
}

std::string millimetres(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

std::string formatPreferences(const PrinterPreferences& preferences) {
    return std::string(preferences.printAs == PrintAs::Pages ? PagesWord : EscpBytesWord) + "," +
           millimetres(preferences.offsetX) + "," + millimetres(preferences.offsetY);
}

bool parsePreferences(const std::string& text, PrinterPreferences& preferences) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    const std::string_view word = std::string_view(text).substr(0, comma);
    PrinterPreferences read;
    if (word == PagesWord) {
        read.printAs = PrintAs::Pages;
    } else if (word != EscpBytesWord) {
        return false;
    }
    if (!parseOffset(text.substr(comma + 1), read.offsetX, read.offsetY)) {
        return false;
    }
    preferences = read;
    return true;
}

bool parseOffset(const std::string& text, double& x, double& y) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    // from_chars takes no leading '+', which people write for offsets.
    auto signless = [](std::string_view part) {
        return part.starts_with('+') && !part.starts_with("+-") ? part.substr(1) : part;
    };
    const std::string_view all(text);
    double readX = 0;
    double readY = 0;
    if (!parseMillimetres(signless(all.substr(0, comma)), readX) ||
        !parseMillimetres(signless(all.substr(comma + 1)), readY)) {
        return false;
    }
    x = readX;
    y = readY;
    return true;
}

} // namespace korvane
