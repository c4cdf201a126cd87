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

// 8-dot modes print with every third pin (rows 1/60 in apart), 24-dot modes with every pin,
// 48-dot modes in two passes.
ImageMode imageMode(int mode) {
    switch (mode) {
    case 0:
        return {UnitsPerInch / 60, UnitsPerInch / 60, 1};
    case 1:
    case 2:
        return {UnitsPerInch / 120, UnitsPerInch / 60, 1};
    case 3:
        return {UnitsPerInch / 240, UnitsPerInch / 60, 1};
    case 4:
        return {UnitsPerInch / 80, UnitsPerInch / 60, 1};
    case 6:
        return {UnitsPerInch / 90, UnitsPerInch / 60, 1};
    case 32:
        return {UnitsPerInch / 60, UnitsPerInch / 180, 3};
    case 33:
        return {UnitsPerInch / 120, UnitsPerInch / 180, 3};
    case 38:
        return {UnitsPerInch / 90, UnitsPerInch / 180, 3};
    case 39:
        return {UnitsPerInch / 180, UnitsPerInch / 180, 3};
    case 40:
        return {UnitsPerInch / 360, UnitsPerInch / 180, 3};
    case 71:
        return {UnitsPerInch / 180, UnitsPerInch / 360, 6};
    case 72:
    case 73:
        return {UnitsPerInch / 360, UnitsPerInch / 360, 6};
    default:
        return {0, 0, static_cast<std::uint8_t>(mode >= 64 ? 6 : mode >= 32 ? 3 : 1), false};
    }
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
