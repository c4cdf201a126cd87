#include "printing/best_fit_tables.h"
#include "printing/code_page.h"
#include "support/best_fit_cases.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

// Run once for each locale pair (LC_ALL): the system's pair converts through CharToOemBuffA, the others
// through the system's converters.
namespace korvane::test {
namespace {

CodePagePair systemPair() {
    return {static_cast<int>(GetACP()), static_cast<int>(GetOEMCP())};
}

std::string everyByte() {
    std::string bytes(256, '\0');
    for (int byte = 0; byte < 256; ++byte) {
        bytes[static_cast<std::size_t>(byte)] = static_cast<char>(byte);
    }
    return bytes;
}

class SystemPairTest : public testing::Test {
protected:
    void SetUp() override {
        const char* locale = std::getenv("LC_ALL");
        ASSERT_NE(locale, nullptr) << "run with LC_ALL set to a locale";
        ASSERT_EQ(systemPair(), codePagesForLocale(locale))
            << "Windows and Linux choose other pairs for " << locale;
        const auto tables = bestFitTables();
        const auto found = std::ranges::find(tables, systemPair(), &BestFitTable::pair);
        ASSERT_NE(found, tables.end());
        table = &found->oem;
    }
    const std::array<unsigned char, 256>* table = nullptr;
};

TEST_F(SystemPairTest, ConversionGivesTheTableOfTheLinuxBuild) {
    SetCodePages(systemPair());
    const std::string converted = ConvertToOem(everyByte());
    ASSERT_EQ(converted.size(), 256u);
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(static_cast<unsigned char>(converted[static_cast<std::size_t>(byte)]), (*table)[byte])
            << "byte " << byte;
    }
}

// The tables hold the call's own bytes, but '?' for a character that the call makes a control byte.
TEST_F(SystemPairTest, TableIsTheCallsOwnSaveForControlBytes) {
    std::string converted = everyByte();
    CharToOemBuffA(converted.data(), converted.data(), static_cast<DWORD>(converted.size()));
    for (int byte = 0; byte < 256; ++byte) {
        const auto call = static_cast<unsigned char>(converted[static_cast<std::size_t>(byte)]);
        if (call == (*table)[byte]) {
            continue;
        }
        EXPECT_TRUE(byte >= 0x80 && (call < 0x20 || call == 0x7F) && (*table)[byte] == '?')
            << "byte " << byte << ": the call gives " << int{call} << ", the table " << int{(*table)[byte]};
    }
}

class WindowsBestFitTest : public testing::TestWithParam<BestFitCase> {};

TEST_P(WindowsBestFitTest, GivesTheByteOfTheTable) {
    const auto& c = GetParam();
    SetCodePages(c.pair);
    const std::string line = "word of ASCII " + std::string(1, static_cast<char>(c.ansi)) + " after it";
    std::string expected = line;
    expected[14] = static_cast<char>(c.oem);
    EXPECT_EQ(ConvertToOem(line), expected) << (c.pair == systemPair() ? "CharToOemBuffA" : "another pair");
}

INSTANTIATE_TEST_SUITE_P(WindowsConversion, WindowsBestFitTest, testing::ValuesIn(BestFitCases));

} // namespace
} // namespace korvane::test
