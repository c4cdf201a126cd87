#include "printing/best_fit_tables.h"
#include "printing/code_page.h"
#include "support/best_fit_cases.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace korvane::test {
namespace {

TEST(CodePagePairTest, ParsesAnsiColonOem) {
    EXPECT_EQ(parseCodePagePair("1251:866"), (CodePagePair{1251, 866}));
    for (const char* bad : {"", "1251", "1251:", ":866", "a:b", "1251:866x", "-1:866", "1251;866", "0:437"}) {
        EXPECT_FALSE(parseCodePagePair(bad).has_value()) << bad;
    }
}

TEST(CodePagePairTest, LocaleLanguageChoosesWindowsPair) {
    const std::vector<std::pair<std::string, CodePagePair>> table{
        {"ru_RU.UTF-8", {1251, 866}}, {"uk_UA", {1251, 866}},
        {"en_US.UTF-8", {1252, 437}}, {"en_GB.UTF-8", {1252, 850}},
        {"de_DE@euro", {1252, 850}},  {"fr_FR", {1252, 850}},
        {"pl_PL.UTF-8", {1250, 852}}, {"cs_CZ", {1250, 852}},
        {"hu_HU", {1250, 852}},       {"el_GR", {1253, 737}},
        {"tr_TR", {1254, 857}},       {"C", {1252, 437}},
        {"POSIX", {1252, 437}},       {"", {1252, 437}}};
    for (const auto& [locale, pair] : table) {
        EXPECT_EQ(codePagesForLocale(locale), pair) << locale;
    }
}

TEST(CodePagePairTest, EnvironmentOverridesTheLocale) {
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    ::setenv("KORVANE_CODEPAGES", "1250:852", 1);
    EXPECT_EQ(defaultCodePages(), (CodePagePair{1250, 852}));
    ::setenv("KORVANE_CODEPAGES", "nonsense", 1);
    EXPECT_EQ(defaultCodePages(), (CodePagePair{1251, 866}))
        << "an unreadable override falls back to the locale";
    ::unsetenv("KORVANE_CODEPAGES");
    ::unsetenv("LC_ALL");
}

struct ConversionCase {
    CodePagePair pair;
    std::string ansi;
    std::string oem;
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.pair.ansi << " to " << c.pair.oem << ",";
    for (const unsigned char byte : c.ansi) {
        *out << ' ' << std::hex << std::uppercase << static_cast<int>(byte) << std::dec;
    }
}

class ConvertToOemTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertToOemTest, TranslatesByteForByte) {
    SetCodePages(GetParam().pair);
    EXPECT_EQ(ConvertToOem(GetParam().ansi), GetParam().oem);
}

INSTANTIATE_TEST_SUITE_P(
    MainPairs, ConvertToOemTest,
    ::testing::Values(
        // А я Ё №; 0x98 is no character in 1251
        ConversionCase{{1251, 866}, "\xC0\xFF\xA8\xB9\x98", "\x80\xEF\xF0\xFC?"},
        // ä ö ü ß; 0x81 is no character in 1252; € has no place in 437
        ConversionCase{{1252, 437}, "\xE4\xF6\xFC\xDF\x81\x80", "\x84\x94\x81\xE1??"},
        ConversionCase{{1252, 850}, "\xE4\xF6\xFC\xDF", "\x84\x94\x81\xE1"},
        // Š č
        ConversionCase{{1250, 852}, "\x8A\xE8", "\xE6\x9F"},
        ConversionCase{{1251, 866}, std::string("A\0z~\t\x1B", 6), std::string("A\0z~\t\x1B", 6)},
        ConversionCase{{1251, 866}, "", ""},
        // longer than a word: letters in a word of ASCII, a word of ASCII alone, a letter after it
        ConversionCase{{1251, 866}, "abcdefg\xC0hijklmno\xFF", "abcdefg\x80hijklmno\xEF"}));

TEST(ConvertToOemTest, EveryByteKeepsItsPlace) {
    SetCodePages({1252, 437});
    std::string all(256, '\0');
    for (int byte = 0; byte < 256; ++byte) {
        all[static_cast<std::size_t>(byte)] = static_cast<char>(byte);
    }
    const std::string converted = ConvertToOem(all);
    ASSERT_EQ(converted.size(), all.size());
    EXPECT_EQ(converted.substr(0, 128), all.substr(0, 128)) << "ASCII passes unchanged";
}

class BestFitTest : public ::testing::TestWithParam<BestFitCase> {};

TEST_P(BestFitTest, GivesWindowsByteAloneAndInsideALine) {
    const auto& c = GetParam();
    SetCodePages(c.pair);
    EXPECT_EQ(ConvertToOem(std::string(1, static_cast<char>(c.ansi))),
              std::string(1, static_cast<char>(c.oem)));
    const std::string line = "word of ASCII " + std::string(1, static_cast<char>(c.ansi)) + " after it";
    std::string expected = line;
    expected[14] = static_cast<char>(c.oem);
    EXPECT_EQ(ConvertToOem(line), expected);
}

INSTANTIATE_TEST_SUITE_P(WindowsConversion, BestFitTest, ::testing::ValuesIn(BestFitCases));

TEST(BestFitTablesTest, EveryLocalePairHasOne) {
    const auto tables = bestFitTables();
    for (const CodePagePair& pair : localeCodePagePairs()) {
        EXPECT_NE(std::ranges::find(tables, pair, &BestFitTable::pair), tables.end())
            << pair.ansi << ":" << pair.oem << " has no table: regenerate printing/best_fit_tables.cpp";
    }
}

TEST(BestFitTablesTest, AsciiStaysAndNoCharacterBecomesAControl) {
    for (const BestFitTable& table : bestFitTables()) {
        for (int byte = 0; byte < 256; ++byte) {
            const int oem = table.oem[static_cast<std::size_t>(byte)];
            if (byte < 0x80) {
                EXPECT_EQ(oem, byte) << table.pair.ansi << ":" << table.pair.oem;
            } else {
                EXPECT_TRUE(oem >= 0x20 && oem != 0x7F)
                    << table.pair.ansi << ":" << table.pair.oem << ", " << byte << " becomes control " << oem;
            }
        }
    }
}

TEST(ConvertToOemTest, PairsWithoutATableGiveQuestionMarks) {
    SetCodePages({1252, 865}); // © and – have look-alikes only on Windows; ä is in 865
    EXPECT_EQ(ConvertToOem("\xA9\x96\xE4"), "??\x84");
}

TEST(ConvertToOemTest, UnknownCodePagesAreRefused) {
    EXPECT_THROW(SetCodePages({1251, 99999}), std::invalid_argument);
}

} // namespace
} // namespace korvane::test
