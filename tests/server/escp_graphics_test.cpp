#include "server/escp_graphics.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace korvane::server {
namespace {

using namespace std::string_literals;

DotPage pageWithDots(int width, int height, int xDpi, int yDpi,
                     std::initializer_list<std::pair<int, int>> dots) {
    DotPage page(width, height, xDpi, yDpi);
    for (const auto& [x, y] : dots) {
        page.dots[static_cast<std::size_t>(y) * width + x] = 1;
    }
    return page;
}

struct EncodingCase {
    std::string name;
    DotPage page;
    GraphicsMode mode;
    std::string expected;
};

void PrintTo(const EncodingCase& encoding, std::ostream* out) {
    *out << encoding.name;
}

class PageEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(PageEncoding, GivesTheBandsOfThePage) {
    EXPECT_EQ(encodePage(GetParam().page, GetParam().mode), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    EscpGraphics, PageEncoding,
    testing::Values(
        // The top pin is the high bit; the blank column at the right is left out.
        EncodingCase{"eight_dot_band",
                     pageWithDots(3, 8, 120, 72,
                                  {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {1, 0}}),
                     EightDotMode, "\x1B*\x01\x02\x00\xFF\x80\r\f"s},
        // A blank band only moves the paper: two bands' worth before the third.
        EncodingCase{"blank_band_moves_paper", pageWithDots(1, 24, 120, 72, {{0, 0}, {0, 23}}), EightDotMode,
                     "\x1B*\x01\x01\x00\x80\r\x1BJ\x30\x1B*\x01\x01\x00\x01\r\f"s},
        // 24 pins: three bytes a column, top to bottom.
        EncodingCase{"twenty_four_dot_column", pageWithDots(1, 24, 180, 180, {{0, 0}, {0, 9}, {0, 23}}),
                     TwentyFourDotMode, "\x1B*\x27\x01\x00\x80\x40\x01\r\f"s},
        // A page at twice the mode's resolution prints every other dot of every other row.
        EncodingCase{"sampled_at_the_modes_dots", pageWithDots(4, 2, 240, 144, {{2, 0}, {3, 1}}),
                     EightDotMode, "\x1B*\x01\x02\x00\x00\x80\r\f"s},
        // More blank paper than one ESC J moves.
        EncodingCase{"long_blank_run", pageWithDots(1, 8 * 12, 120, 72, {{0, 8 * 11}}), EightDotMode,
                     "\x1BJ\xFF\x1BJ\x09\x1B*\x01\x01\x00\x80\r\f"s},
        EncodingCase{"blank_page", DotPage(10, 30, 120, 72), EightDotMode, "\f"s}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

TEST(EscpGraphics, NinePinPrintersGetTheEightDotMode) {
    EXPECT_EQ(graphicsModeForPins(9).density, 1);
    EXPECT_EQ(graphicsModeForPins(24).density, 39);
}

} // namespace
} // namespace korvane::server
