#include "escp_graphics.h"

#include <algorithm>

namespace korvane::server {
namespace {

constexpr int BandAdvance = 24; // ESC J units that one band of either mode covers
constexpr int MaximumAdvance = 255;

void advancePaper(std::string& out, int units) {
    for (; units > 0; units -= MaximumAdvance) {
        out += "\x1BJ";
        out += static_cast<char>(std::min(units, MaximumAdvance));
    }
}

// The source dot under a dot of the mode; false past the page's edge.
bool sampledDot(const DotPage& page, GraphicsMode mode, int column, int row) {
    const auto x = static_cast<int>(static_cast<long long>(column) * page.xDpi / mode.xDpi);
    const auto y = static_cast<int>(static_cast<long long>(row) * page.yDpi / mode.yDpi);
    return x < page.width && y < page.height && page.dot(x, y);
}

} // namespace

GraphicsMode graphicsModeForPins(int pins) {
    return pins == 24 ? TwentyFourDotMode : EightDotMode;
}

std::string encodePage(const DotPage& page, GraphicsMode mode) {
    std::string out;
    if (page.xDpi <= 0 || page.yDpi <= 0) {
        return "\f";
    }
    const auto columns = static_cast<int>(static_cast<long long>(page.width) * mode.xDpi / page.xDpi);
    const auto rows = static_cast<int>(static_cast<long long>(page.height) * mode.yDpi / page.yDpi);
    const int bytesPerColumn = mode.pins / 8;
    std::string band;
    int pendingAdvance = 0;
    for (int top = 0; top < rows; top += mode.pins) {
        band.assign(static_cast<std::size_t>(columns) * bytesPerColumn, '\0');
        int usedColumns = 0;
        for (int column = 0; column < columns; ++column) {
            for (int pin = 0; pin < mode.pins && top + pin < rows; ++pin) {
                if (sampledDot(page, mode, column, top + pin)) {
                    band[static_cast<std::size_t>(column) * bytesPerColumn + pin / 8] |=
                        static_cast<char>(0x80 >> (pin % 8));
                    usedColumns = column + 1;
                }
            }
        }
        if (usedColumns > 0) {
            advancePaper(out, pendingAdvance);
            pendingAdvance = 0;
            out += "\x1B*";
            out += static_cast<char>(mode.density);
            out += static_cast<char>(usedColumns & 0xFF);
            out += static_cast<char>(usedColumns >> 8);
            out.append(band, 0, static_cast<std::size_t>(usedColumns) * bytesPerColumn);
            out += '\r';
        }
        pendingAdvance += BandAdvance;
    }
    out += '\f';
    return out;
}

} // namespace korvane::server
