#include "preview/character_table.h"
#include "preview/text_grid.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>

namespace korvane::preview {
namespace {

struct ChartCase {
    const char* name;
    CharacterTable table;
    unsigned char byte;
    char32_t code;
};

void PrintTo(const ChartCase& c, std::ostream* out) {
    *out << c.name;
}

class CodeChartTest : public testing::TestWithParam<ChartCase> {};

TEST_P(CodeChartTest, ByteMapsToItsCharacter) {
    EXPECT_EQ(codeChart(GetParam().table)[GetParam().byte], GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Tables, CodeChartTest,
                         testing::Values(ChartCase{"Pc437Ascii", CharacterTable::Pc437, 'A', U'A'},
                                         ChartCase{"Pc437Cent", CharacterTable::Pc437, 0x9B, U'¢'},
                                         ChartCase{"Pc437Box", CharacterTable::Pc437, 0xC9, U'╔'},
                                         ChartCase{"Pc850OSlash", CharacterTable::Pc850, 0x9B, U'ø'},
                                         ChartCase{"Pc850Euro", CharacterTable::Pc850, 0xD5, U'ı'},
                                         ChartCase{"Pc852SCaron", CharacterTable::Pc852, 0xE7, U'š'},
                                         ChartCase{"Pc866CyrillicA", CharacterTable::Pc866, 0x80, U'А'},
                                         ChartCase{"Pc866SmallYa", CharacterTable::Pc866, 0xEF, U'я'}),
                         [](const auto& info) { return info.param.name; });

struct CountryCase {
    const char* name;
    int set;
    std::string printed; // the twelve code points # $ @ [ \ ] ^ ` { | } ~ in UTF-8
};

void PrintTo(const CountryCase& c, std::ostream* out) {
    *out << c.name;
}

class InternationalSetTest : public testing::TestWithParam<CountryCase> {};

TEST_P(InternationalSetTest, ReplacesTheTwelveCodePoints) {
    CodeChart chart = codeChart(CharacterTable::Pc437);
    ASSERT_TRUE(applyInternationalSet(chart, GetParam().set));
    std::string printed;
    for (const unsigned char byte : std::string("#$@[\\]^`{|}~")) {
        appendUtf8(printed, chart[byte]);
    }
    EXPECT_EQ(printed, GetParam().printed);
    EXPECT_EQ(chart['A'], U'A');
}

INSTANTIATE_TEST_SUITE_P(
    Countries, InternationalSetTest,
    testing::Values(CountryCase{"Usa", 0, "#$@[\\]^`{|}~"}, CountryCase{"France", 1, "#$à°ç§^`éùè¨"},
                    CountryCase{"Germany", 2, "#$§ÄÖÜ^`äöüß"},
                    CountryCase{"UnitedKingdom", 3, "£$@[\\]^`{|}~"},
                    CountryCase{"DenmarkI", 4, "#$@ÆØÅ^`æøå~"}, CountryCase{"Sweden", 5, "#¤ÉÄÖÅÜéäöåü"},
                    CountryCase{"Italy", 6, "#$@°\\é^ùàòèì"}, CountryCase{"SpainI", 7, "₧$@¡Ñ¿^`¨ñ}~"},
                    CountryCase{"Japan", 8, "#$@[¥]^`{|}~"}, CountryCase{"Norway", 9, "#¤ÉÆØÅÜéæøåü"},
                    CountryCase{"DenmarkII", 10, "#$ÉÆØÅÜéæøåü"}, CountryCase{"SpainII", 11, "#$á¡Ñ¿é`íñóú"},
                    CountryCase{"LatinAmerica", 12, "#$á¡Ñ¿éüíñóú"}, CountryCase{"Korea", 13, "#$@[₩]^`{|}~"},
                    CountryCase{"Legal", 64, "#$§°’”¶`©®†™"}),
    [](const auto& info) { return info.param.name; });

TEST(InternationalSet, UnknownSetLeavesTheChartAlone) {
    CodeChart chart = codeChart(CharacterTable::Pc437);
    EXPECT_FALSE(applyInternationalSet(chart, 15));
    EXPECT_EQ(chart, codeChart(CharacterTable::Pc437));
}

TEST(CharacterTableByNumber, KnowsTheFourTables) {
    EXPECT_EQ(characterTableByNumber("437"), CharacterTable::Pc437);
    EXPECT_EQ(characterTableByNumber("850"), CharacterTable::Pc850);
    EXPECT_EQ(characterTableByNumber("852"), CharacterTable::Pc852);
    EXPECT_EQ(characterTableByNumber("866"), CharacterTable::Pc866);
    EXPECT_EQ(characterTableByNumber("1252"), std::nullopt);
    EXPECT_EQ(characterTableByNumber("85O"), std::nullopt);
}

} // namespace
} // namespace korvane::preview

namespace korvane::preview {
namespace {

struct DefaultTableCase {
    const char* codePages;
    CharacterTable table;
};

void PrintTo(const DefaultTableCase& c, std::ostream* out) {
    *out << c.codePages;
}

class DefaultCharacterTableTest : public testing::TestWithParam<DefaultTableCase> {};

TEST_P(DefaultCharacterTableTest, FollowsTheOemCodePageInEffect) {
    ::setenv("KORVANE_CODEPAGES", GetParam().codePages, 1);
    const CharacterTable table = defaultCharacterTable();
    ::unsetenv("KORVANE_CODEPAGES");
    EXPECT_EQ(table, GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(CodePages, DefaultCharacterTableTest,
                         testing::Values(DefaultTableCase{"1252:437", CharacterTable::Pc437},
                                         DefaultTableCase{"1252:850", CharacterTable::Pc850},
                                         DefaultTableCase{"1250:852", CharacterTable::Pc852},
                                         DefaultTableCase{"1251:866", CharacterTable::Pc866},
                                         DefaultTableCase{"1253:737", CharacterTable::Pc437}),
                         [](const auto& info) {
                             std::string name = info.param.codePages;
                             name[4] = '_';
                             return "Pages" + name;
                         });

} // namespace
} // namespace korvane::preview
