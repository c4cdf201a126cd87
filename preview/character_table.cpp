#include "character_table.h"

#include "code_page_decoder.h"
#include "printing/code_page.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <string>

namespace korvane::preview {
namespace {

// What the PC tables show for the control codes when a command prints them as characters.
constexpr std::u32string_view ControlPictures = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
static_assert(ControlPictures.size() == 0x20);

CodeChart buildChart(int codePage) {
    CodeChart chart = decodeCodePage(codePage);
    std::copy(ControlPictures.begin(), ControlPictures.end(), chart.begin());
    chart[0x7F] = U'⌂';
    return chart;
}

// The code points each country set replaces, in the order of the rows below.
constexpr std::array<unsigned char, 12> CountryCodePoints{0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D,
                                                          0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

struct CountrySet {
    int number;
    std::u32string_view characters; // for CountryCodePoints
};

constexpr std::array<CountrySet, 15> CountrySets{{
    {0, U"#$@[\\]^`{|}~"}, // USA
    {1, U"#$à°ç§^`éùè¨"},  // France
    {2, U"#$§ÄÖÜ^`äöüß"},  // Germany
    {3, U"£$@[\\]^`{|}~"}, // United Kingdom
    {4, U"#$@ÆØÅ^`æøå~"},  // Denmark I
    {5, U"#¤ÉÄÖÅÜéäöåü"},  // Sweden
    {6, U"#$@°\\é^ùàòèì"}, // Italy
    {7, U"₧$@¡Ñ¿^`¨ñ}~"},  // Spain I
    {8, U"#$@[¥]^`{|}~"},  // Japan (English)
    {9, U"#¤ÉÆØÅÜéæøåü"},  // Norway
    {10, U"#$ÉÆØÅÜéæøåü"}, // Denmark II
    {11, U"#$á¡Ñ¿é`íñóú"}, // Spain II
    {12, U"#$á¡Ñ¿éüíñóú"}, // Latin America
    {13, U"#$@[₩]^`{|}~"}, // Korea
    {64, U"#$§°’”¶`©®†™"}, // Legal
}};

} // namespace

CharacterTable defaultCharacterTable() {
    return characterTableByNumber(defaultCodePages().oem).value_or(CharacterTable::Pc437);
}

std::optional<CharacterTable> characterTableByNumber(int codePage) {
    switch (codePage) {
    case 437:
        return CharacterTable::Pc437;
    case 850:
        return CharacterTable::Pc850;
    case 852:
        return CharacterTable::Pc852;
    case 866:
        return CharacterTable::Pc866;
    default:
        return std::nullopt;
    }
}

std::optional<CharacterTable> characterTableByNumber(std::string_view codePage) {
    int number = 0;
    const auto [end, error] = std::from_chars(codePage.data(), codePage.data() + codePage.size(), number);
    if (error != std::errc{} || end != codePage.data() + codePage.size()) {
        return std::nullopt;
    }
    return characterTableByNumber(number);
}

const CodeChart& codeChart(CharacterTable table) {
    static std::once_flag built;
    static std::array<CodeChart, 4> charts;
    std::call_once(built, [] {
        charts[0] = buildChart(437);
        charts[1] = buildChart(850);
        charts[2] = buildChart(852);
        charts[3] = buildChart(866);
    });
    return charts[static_cast<std::size_t>(table)];
}

bool applyInternationalSet(CodeChart& chart, int set) {
    for (const CountrySet& country : CountrySets) {
        if (country.number == set && country.characters.size() == CountryCodePoints.size()) {
            for (std::size_t i = 0; i < CountryCodePoints.size(); ++i) {
                chart[CountryCodePoints[i]] = country.characters[i];
            }
            return true;
        }
    }
    return false;
}

} // namespace korvane::preview
