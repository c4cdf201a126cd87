#include "escp_test_support.h"

#include <gtest/gtest.h>
#include <random>

namespace korvane::preview {
namespace {

// What every page must satisfy whatever the stream: positions on the paper, and no more pages
// than the stream could have asked for.
void expectSanePages(const std::vector<Page>& pages, std::size_t streamLength) {
    EXPECT_LE(pages.size(), streamLength + 1);
    for (const Page& page : pages) {
        for (const Glyph& glyph : page.glyphs) {
            ASSERT_GE(glyph.x, 0);
            ASSERT_LT(glyph.x, page.width);
            ASSERT_GE(glyph.y, 0);
            ASSERT_LT(glyph.y, page.height);
        }
        for (const Dot& dot : page.dots) {
            ASSERT_GE(dot.x, 0);
            ASSERT_LT(dot.x, page.width);
            ASSERT_GE(dot.y, 0);
            ASSERT_LT(dot.y, page.height);
        }
    }
}

class EscapeFollowedByEveryByte : public testing::TestWithParam<int> {};

// NULs end every command's parameters (a zero count, a zero length, a list's end), so the text
// after them must print whatever the command was.
TEST_P(EscapeFollowedByEveryByte, TextAfterTheCommandPrints) {
    const std::string stream = bytes({ESC, GetParam()}) + std::string(16, '\0') + "\r\nZ";
    const auto pages = interpret(stream);
    expectSanePages(pages, stream.size());
    ASSERT_FALSE(pages.empty());
    ASSERT_FALSE(pages.back().glyphs.empty());
    EXPECT_EQ(pages.back().glyphs.back().code, U'Z');
}

TEST_P(EscapeFollowedByEveryByte, CutOffAtTheEndPrintsNothingMore) {
    for (std::size_t cut = 2; cut <= 6; ++cut) {
        const std::string stream = "A" + bytes({ESC, GetParam(), 1, 2, 3, 4, 5}).substr(0, cut);
        const auto pages = interpret(stream);
        expectSanePages(pages, stream.size());
        ASSERT_EQ(pages.size(), 1u) << "cut after " << cut;
        EXPECT_EQ(pages[0].glyphs.front().code, U'A');
    }
}

INSTANTIATE_TEST_SUITE_P(AllBytes, EscapeFollowedByEveryByte, testing::Range(0, 256), [](const auto& info) {
    char name[8];
    std::snprintf(name, sizeof name, "x%02X", static_cast<unsigned>(info.param));
    return std::string(name);
});

class RandomStream : public testing::TestWithParam<unsigned> {};

TEST_P(RandomStream, NeverLeavesThePaper) {
    std::mt19937 generator(GetParam());
    std::uniform_int_distribution<int> byte(0, 255);
    std::string stream(1 << 16, '\0');
    for (char& c : stream) {
        // Many escapes and line ends, so that commands with parameters meet each other.
        const int value = byte(generator);
        c = static_cast<char>(value < 24 ? ESC : value < 32 ? '\n' : value);
    }
    const auto pages = interpret(stream);
    expectSanePages(pages, stream.size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomStream, testing::Range(1u, 9u));

TEST(HostileStream, FormFeedsCannotOutnumberTheBytes) {
    const std::string stream(1000, '\f');
    EXPECT_EQ(interpret(stream).size(), 1000u);
}

TEST(HostileStream, TinyFormLengthBreaksOncePerLineFeed) {
    const std::string stream = bytes({ESC, '3', 1, ESC, 'C', 1}) + std::string(100, '\n');
    const auto pages = interpret(stream);
    expectSanePages(pages, stream.size());
    EXPECT_LE(pages.size(), 100u);
}

TEST(HostileStream, HorizontalSkipStopsAtTheRightMargin) {
    const std::string stream = bytes({ESC, '3', 1, ESC, 'C', 1, ESC, 'f', 0, 255});
    const auto pages = interpret(stream);
    expectSanePages(pages, stream.size());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].glyphs.size(), 80u);
}

TEST(HostileStream, HugeBitImageCountOnlyConsumesWhatArrives) {
    const std::string stream = bytes({ESC, '*', 40, 0xFF, 0xFF}) + std::string(3000, '\xFF');
    const auto pages = interpret(stream);
    expectSanePages(pages, stream.size());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].glyphs.empty());
}

} // namespace
} // namespace korvane::preview
