#include "escp_commands.h"

#include "paper.h"

#include <array>

namespace korvane::preview {
namespace {

using enum ParameterShape;

constexpr std::array<CommandShape, 256> buildTable() {
    std::array<CommandShape, 256> table{};
    auto set = [&](char command, CommandShape shape) { table[static_cast<unsigned char>(command)] = shape; };
    auto fixed = [&](char command, std::uint8_t count) { set(command, {Fixed, count, 0}); };
    for (const char command : {'\x0E', '\x0F', '#', '0', '1', '2', '4', '5', '6', '7', '8', '9', '<',
                               '=',    '>',    '@', 'E', 'F', 'G', 'H', 'M', 'O', 'P', 'T', 'g'}) {
        fixed(command, 0);
    }
    for (const char command :
         {'\x19', ' ', '!', '%', '+', '-', '/', '3', 'A', 'I', 'J', 'N', 'Q', 'R', 'S',
          'U',    'W', 'a', 'i', 'j', 'k', 'l', 'm', 'p', 'q', 'r', 's', 't', 'w', 'x'}) {
        fixed(command, 1);
    }
    for (const char command : {'$', '?', '\\', 'c', 'e', 'f'}) {
        fixed(command, 2);
    }
    for (const char command : {':', 'X'}) {
        fixed(command, 3);
    }
    set('C', {FormLength, 0, 0});
    set('B', {NulTerminated, 0, 16});
    set('D', {NulTerminated, 0, 32});
    set('b', {NulTerminated, 1, 16});
    set('(', {LengthPrefixed, 0, 0});
    for (const char command : {'K', 'L', 'Y', 'Z'}) {
        set(command, {BitImage, 2, 0});
    }
    set('*', {BitImage, 3, 0});
    set('^', {NineDotImage, 3, 0});
    set('&', {Download, 3, 0});
    set('.', {Raster, 6, 0});
    return table;
}

constexpr std::array<CommandShape, 256> Table = buildTable();

} // namespace

CommandShape escapeCommandShape(unsigned char command) {
    return Table[command];
}

// The dot a pin leaves: the 24-pin head's about 1/120 in; in 8-dot modes, which stand in for a
// 9-pin head, about 1/72 in, so that its columns look as solid as on a 9-pin printer.
constexpr std::int32_t TwentyFourPinDot = UnitsPerInch / 120;
constexpr std::int32_t NinePinDot = UnitsPerInch / 72;

// 8-dot modes print with every third pin (rows 1/60 in apart), 24-dot modes with every pin,
// 48-dot modes in two passes.
ImageMode imageMode(int mode) {
    const auto eightDot = [](std::int32_t dotsPerInch) {
        return ImageMode{UnitsPerInch / dotsPerInch, UnitsPerInch / 60, 1, true, 8, NinePinDot};
    };
    const auto dots = [](std::int32_t dotsPerInch, std::int32_t rowsPerInch, std::uint8_t bytes) {
        return ImageMode{UnitsPerInch / dotsPerInch,
                         UnitsPerInch / rowsPerInch,
                         bytes,
                         true,
                         static_cast<std::uint8_t>(8 * bytes),
                         TwentyFourPinDot};
    };
    switch (mode) {
    case 0:
        return eightDot(60);
    case 1:
    case 2:
        return eightDot(120);
    case 3:
        return eightDot(240);
    case 4:
        return eightDot(80);
    case 5:
        return eightDot(72);
    case 6:
        return eightDot(90);
    case 7:
        return eightDot(144);
    case 32:
        return dots(60, 180, 3);
    case 33:
        return dots(120, 180, 3);
    case 38:
        return dots(90, 180, 3);
    case 39:
        return dots(180, 180, 3);
    case 40:
        return dots(360, 180, 3);
    case 71:
        return dots(180, 360, 6);
    case 72:
    case 73:
        return dots(360, 360, 6);
    default: {
        const auto bytes = static_cast<std::uint8_t>(mode >= 64 ? 6 : mode >= 32 ? 3 : 1);
        return {0, 0, bytes, false, static_cast<std::uint8_t>(8 * bytes), 0};
    }
    }
}

ImageMode nineDotImageMode(int mode) {
    ImageMode nineDot = imageMode(mode < 32 ? mode : -1);
    nineDot.bytesPerColumn = 2;
    nineDot.dotsPerColumn = 9;
    return nineDot;
}

// Densities in 1/3600 in: 10 (360 dpi), 20 (180 dpi), 40 (90 dpi).
RasterBand rasterBand(std::span<const unsigned char> parameters) {
    const auto density = [](unsigned char n) -> std::int32_t {
        return n == 10 || n == 20 || n == 40 ? n * UnitsPerInch / 3600 : 0;
    };
    RasterBand band;
    band.rowPitch = density(parameters[0]);
    band.step = density(parameters[1]);
    band.rows = parameters[2];
    band.dotsPerRow = static_cast<std::uint32_t>(parameters[3] | parameters[4] << 8);
    band.dotSize = TwentyFourPinDot;
    band.drawn = band.rowPitch != 0 && band.step != 0;
    return band;
}

int impliedImageMode(unsigned char command) {
    switch (command) {
    case 'K':
        return 0;
    case 'L':
        return 1;
    case 'Y':
        return 2;
    default:
        return 3;
    }
}

} // namespace korvane::preview
