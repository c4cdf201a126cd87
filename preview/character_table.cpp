#include "character_table.h"

#include "printing/code_page.h"

#include <algorithm>
#include <charconv>
#include <iconv.h>
#include <mutex>
#include <string>

namespace korvane::preview {
namespace {

constexpr char32_t Replacement = 0xFFFD;

class Utf32Converter {
public:
    explicit Utf32Converter(const char* from) : descriptor_(iconv_open("UTF-32BE", from)) {}
    ~Utf32Converter() {
        if (valid()) {
            iconv_close(descriptor_);
        }
    }
    Utf32Converter(const Utf32Converter&) = delete;
    Utf32Converter& operator=(const Utf32Converter&) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    char32_t convert(unsigned char byte) {
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(byte);
        unsigned char out[8]{};
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (iconv(descriptor_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) ||
            sizeof out - outLeft != 4) {
            return Replacement;
        }
        return static_cast<char32_t>(out[0]) << 24 | static_cast<char32_t>(out[1]) << 16 |
               static_cast<char32_t>(out[2]) << 8 | out[3];
    }

private:
    iconv_t descriptor_;
};

// What the PC tables show for the control codes when a command prints them as characters.
constexpr std::u32string_view ControlPictures = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
static_assert(ControlPictures.size() == 0x20);

CodeChart buildChart(const char* iconvName) {
    CodeChart chart{};
    Utf32Converter converter(iconvName);
    for (int byte = 0; byte < 256; ++byte) {
        chart[static_cast<std::size_t>(byte)] =
            converter.valid() ? converter.convert(static_cast<unsigned char>(byte)) : Replacement;
    }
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
        charts[0] = buildChart("CP437");
        charts[1] = buildChart("CP850");
        charts[2] = buildChart("CP852");
        charts[3] = buildChart("CP866");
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
