#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace korvane::preview {

// The printer's character tables for bytes 0x80-0xFF (and the rest of the printable range).
enum class CharacterTable { Pc437, Pc850, Pc852, Pc866 };

// The table of the OEM code page in effect (as the print job chooses it); PC437 when that page
// is none of the four.
CharacterTable defaultCharacterTable();

// 437, 850, 852 or 866; nothing for other numbers.
std::optional<CharacterTable> characterTableByNumber(int codePage);
std::optional<CharacterTable> characterTableByNumber(std::string_view codePage);

// The Unicode characters of bytes 0x00-0xFF under a table, control codes as the PC shows them;
// bytes without one map to U+FFFD.
using CodeChart = std::array<char32_t, 256>;
const CodeChart& codeChart(CharacterTable table);

// ESC R n: the twelve code points 23 24 40 5B 5C 5D 5E 60 7B 7C 7D 7E as the country set n prints
// them, written into chart. Returns false (chart unchanged) for a set the printers do not have.
bool applyInternationalSet(CodeChart& chart, int set);

} // namespace korvane::preview
