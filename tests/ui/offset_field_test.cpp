#include "ui/offset_field.h"

#include <gtest/gtest.h>

namespace korvane::ui {
namespace {

const NumberFormat English{".", ","};
const NumberFormat German{",", "."};

TEST(OffsetField, TakesMillimetresWithOneDecimalWithinTheLimits) {
    const struct {
        const char* text;
        NumberFormat format;
        std::optional<double> value;
    } cases[] = {
        {"0", English, 0.0},     {"2.5", English, 2.5},     {"-1.5", English, -1.5}, {"2,5", German, 2.5},
        {"1000", English, 1000}, {"-1000", English, -1000}, {"1000.1", English, {}}, {"2.55", English, {}},
        {"", English, {}},       {"-", English, {}},        {".", English, {}},      {"abc", English, {}},
        {"2.5", German, {}},     {"5.", English, 5.0},      {"1,000", English, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(offsetValue(c.text, c.format), c.value);
    }
}

TEST(OffsetField, ShowsTheOffsetRoundedToOneDecimalAndReadsItBack) {
    EXPECT_EQ(offsetText(0, English), "0");
    EXPECT_EQ(offsetText(-2.5, German), "-2,5");
    // A value from the command line may have more decimals than the box takes.
    EXPECT_EQ(offsetText(2.56, English), "2.6");
    for (const double value : {0.0, 1.5, -999.9, 1000.0})
        EXPECT_EQ(offsetValue(offsetText(value, German), German), value);
}

TEST(OffsetField, TheRefusalNamesTheLimits) {
    EXPECT_EQ(offsetInvalidText(),
              "Enter the offset in millimetres, with at most one decimal, between -1000 and 1000");
}

} // namespace
} // namespace korvane::ui
