#include "ui/calculator.h"

#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

namespace korvane::ui {
namespace {

struct CalculatorCase {
    const char* name;
    double start;
    const char* keys;
    const char* display; // after the keys
    const char* refused; // for each key: 'x' refused, '.' taken
    bool finishes;       // what accepting the result gives
    double result;
};

void PrintTo(const CalculatorCase& c, std::ostream* out) {
    *out << c.name;
}

class CalculatorKeys : public testing::TestWithParam<CalculatorCase> {};

TEST_P(CalculatorKeys, WorkLeftToRight) {
    const CalculatorCase& c = GetParam();
    Calculator calculator(c.start);
    std::string refused;
    for (const char* key = c.keys; *key != '\0'; ++key)
        refused += calculator.press(*key) ? '.' : 'x';
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(calculator.display(), c.display);
    EXPECT_EQ(calculator.finish(), c.finishes);
    if (c.finishes) {
        EXPECT_DOUBLE_EQ(calculator.result(), c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CalculatorKeys,
    testing::Values(CalculatorCase{"starts_from_the_field", 66, "", "66", "", true, 66},
                    CalculatorCase{"start_with_decimals", 2.25, "", "2.25", "", true, 2.25},
                    CalculatorCase{"add_then_multiply", 66, "+1=*2", "2", ".....", true, 134},
                    CalculatorCase{"left_to_right_not_by_precedence", 0, "C2+3*4", "4", "......", true, 20},
                    CalculatorCase{"typing_replaces_the_start", 66, "12", "12", "..", true, 12},
                    CalculatorCase{"decimal_point", 0, "C1.5", "1.5", "....", true, 1.5},
                    CalculatorCase{"point_first_gives_a_zero", 66, ".5", "0.5", "..", true, 0.5},
                    CalculatorCase{"second_point_refused", 0, "C1.2.3", "1.23", "....x.", true, 1.23},
                    CalculatorCase{"sums_hide_binary_rounding", 0, "C.1+.2=", "0.3", ".......", true, 0.3},
                    CalculatorCase{"backspace", 0, "C123<", "12", ".....", true, 12},
                    CalculatorCase{"backspace_to_nothing_is_zero", 0, "C5<<", "0", "....", true, 0},
                    CalculatorCase{"backspace_leaves_a_result", 0, "C6/4=<", "1.5", "......", true, 1.5},
                    CalculatorCase{"negative_result", 0, "C2-5=", "-3", ".....", true, -3},
                    CalculatorCase{"negative_start", -0.5, "*4=", "-2", "...", true, -2},
                    CalculatorCase{"clear", 66, "+1C", "0", "...", true, 0},
                    CalculatorCase{"pending_operation_completes_on_accept", 10, "/4", "4", "..", true, 2.5},
                    CalculatorCase{"division_by_zero", 1, "/0=", "Error", "...", false, 0},
                    CalculatorCase{"operation_after_error_refused", 1, "/0=+", "Error", "...x", false, 0},
                    CalculatorCase{"digit_after_error_starts_anew", 1, "/0=7", "7", "....", true, 7},
                    CalculatorCase{"large_start", 1e10, "", "10000000000", "", true, 1e10},
                    CalculatorCase{"huge_result_in_exponent_form", 1e10, "*1000000000000=", "1e+22",
                                   "...............", true, 1e22},
                    CalculatorCase{"unknown_key_refused", 66, "x,", "66", "xx", true, 66}));

TEST(Calculator, IgnoresTheCLocale) {
    // A toolkit may set the user's locale, where printf and strtod use a decimal comma.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool commaLocale = false;
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "German", "Russian"}) {
        char text[8];
        if (std::setlocale(LC_NUMERIC, name) != nullptr &&
            std::snprintf(text, sizeof text, "%.1f", 1.5) > 0 && std::string(text) == "1,5") {
            commaLocale = true;
            break;
        }
    }
    if (!commaLocale) {
        std::setlocale(LC_NUMERIC, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma here";
    }
    Calculator calculator(1.5);
    const std::string shown = calculator.display();
    calculator.press('*');
    calculator.press('3');
    const bool finished = calculator.finish();
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(shown, "1.5");
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(calculator.result(), 4.5);
}

} // namespace
} // namespace korvane::ui
