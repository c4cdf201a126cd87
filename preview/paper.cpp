#include "paper.h"

namespace korvane::preview {
namespace {

constexpr std::int32_t inches(double value) {
    return static_cast<std::int32_t>(value * UnitsPerInch + 0.5);
}

constexpr std::int32_t millimetres(double value) {
    return static_cast<std::int32_t>(value * UnitsPerInch / 25.4 + 0.5);
}

// The head reaches printWidth from a left edge that centres it on the paper.
constexpr PaperSettings centred(std::int32_t width, std::int32_t formLength, std::int32_t printWidth,
                                bool continuous) {
    return {width, formLength, (width - printWidth) / 2, printWidth, continuous};
}

} // namespace

PaperSettings letterPaper() {
    return centred(inches(8.5), inches(11), inches(8), true);
}

PaperSettings twelveInchPaper() {
    return centred(inches(8.5), inches(12), inches(8), true);
}

PaperSettings a4Paper() {
    return centred(millimetres(210), millimetres(297), inches(8), false);
}

PaperSettings widePaper() {
    return centred(inches(14.875), inches(11), inches(13.6), true);
}

std::optional<PaperSettings> paperByName(std::string_view name) {
    if (name == "letter") {
        return letterPaper();
    }
    if (name == "12in") {
        return twelveInchPaper();
    }
    if (name == "a4") {
        return a4Paper();
    }
    if (name == "wide") {
        return widePaper();
    }
    return std::nullopt;
}

} // namespace korvane::preview
