#include "preview/character_table.h"
#include "preview/page_font.h"

#include <gtest/gtest.h>

namespace korvane::preview {
namespace {

void expectEveryCharacter(const PageFont& font) {
    for (const CharacterTable table :
         {CharacterTable::Pc437, CharacterTable::Pc850, CharacterTable::Pc852, CharacterTable::Pc866}) {
        const CodeChart& chart = codeChart(table);
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            const char32_t code = chart[static_cast<std::size_t>(byte)];
            if (byte == 0x7F || code == U'\uFFFD') {
                continue;
            }
            for (const auto weight : {PageFont::Regular, PageFont::Bold}) {
                EXPECT_NE(font.glyph(weight, code), 0u)
                    << "table " << static_cast<int>(table) << ", byte " << byte << ", U+" << std::hex
                    << static_cast<unsigned>(code);
            }
        }
    }
}

// Every character the printer's tables print has a glyph of its own in both weights, in fixed pitch
// and in proportional type.
TEST(PageFont, HasAGlyphForEveryCharacterOfTheFourTables) {
    for (const PageFont* font : {&PageFont::standard(), &PageFont::proportional()}) {
        expectEveryCharacter(*font);
    }
}

TEST(PageFont, RefusesAMissingFontFileByName) {
    try {
        PageFont font("/nonexistent/Mono.ttf", "/nonexistent/Mono-Bold.ttf");
        FAIL() << "loaded";
    } catch (const FontError& error) {
        EXPECT_EQ(
            std::string(error.what()),
            "cannot load the font /nonexistent/Mono.ttf (on Debian: apt-get install fonts-dejavu-core)");
    }
}

} // namespace
} // namespace korvane::preview
