#include "printing/code_page.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace korvane {
namespace {

// Run with the Russian locale, in which Windows (and Wine) convert 1251 to 866.
class Win32CodePageTest : public testing::Test {
protected:
    void SetUp() override {
        if (GetACP() != 1251 || GetOEMCP() != 866) {
            GTEST_SKIP() << "needs the 1251/866 pair (ru_RU locale), the system has " << GetACP() << "/"
                         << GetOEMCP();
        }
    }
};

TEST_F(Win32CodePageTest, CyrillicLettersBecomeTheirDosCodes) {
    SetCodePages({1251, 866}); // the system's own pair: CharToOemBuffA
    // А я Ё № and a zero byte in the middle; the length never changes.
    const std::string ansi("\xC0\xFF\x00\xA8\xB9 A", 7);
    EXPECT_EQ(ConvertToOem(ansi), std::string("\x80\xEF\x00\xF0\xFC A", 7));
    EXPECT_EQ(ConvertToOem(""), "");
}

TEST_F(Win32CodePageTest, AnotherPairCanBeChosenAndTheSystemsPairRestored) {
    SetCodePages({1252, 850}); // ä ö; 0x81 is no character in 1252
    EXPECT_EQ(ConvertToOem("\xE4\xF6\x81\xC0"), "\x84\x94?\xB7");
    SetCodePages({1251, 866});
    EXPECT_EQ(ConvertToOem("\xC0\xE4"), "\x80\xA4");
    EXPECT_THROW(SetCodePages({1251, 99999}), std::invalid_argument);
}

} // namespace
} // namespace korvane
