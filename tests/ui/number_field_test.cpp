/*
 * Checks the text rules of a number field that follows the user's separators. They cover what a
 * typed character may do, which pasted text is taken, what value a text has, and how a value is
 * shown with and without focus. The formats differ in their decimal and thousands separators, so
 * the same text can be valid in one and mean something else in another. Several tests combine
 * functions, to make sure that shown text reads back as the value it stands for.
 */
#include "ui/number_field.h"

#include <gtest/gtest.h>
#include <ostream>

namespace korvane::ui {
namespace {

// The decimal separator comes first, the thousands separator second.
const NumberFormat English{".", ","};
const NumberFormat German{",", "."};
const NumberFormat French{",", "\u202F"}; // a narrow no-break space, three bytes in UTF-8
const NumberFormat Swiss{".", "'"};

struct TypedCase {
    const char* name;
    NumberFormat format;
    const char* before; // left of the cursor
    const char* typed;
    const char* after;   // right of the cursor
    const char* entered; // nullptr: refused
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

class TypedCharacter : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedCharacter, IsTakenOnlyWhenTheTextStillReadsAsANumber) {
    const TypedCase& c = GetParam();
    // The result is the text to insert, which can differ from the key pressed, or nothing when the
    // key is refused.
    const std::optional<std::string> entered = acceptTyped(c.before, c.typed, c.after, c.format);
    // A refusal has its own branch because a std::string cannot be made from a null pointer.
    if (c.entered == nullptr)
        EXPECT_FALSE(entered.has_value()) << "took " << entered.value_or("");
    else
        EXPECT_EQ(entered, std::optional<std::string>(c.entered));
}

// The check looks at the whole text after the key. A 9 before "1.25" gives 91.25 and is taken, but
// between "1." and "25" it gives 1.925, three decimals, and is refused. A point or comma that is
// neither separator of the format enters the decimal separator: the point in French, the comma in
// Swiss. In German the point is the thousands separator and stays one. A lone minus is taken
// because a number can still follow.
INSTANTIATE_TEST_SUITE_P(
    Keys, TypedCharacter,
    testing::Values(TypedCase{"digit", English, "66", "7", "", "7"},
                    TypedCase{"letter", English, "66", "x", "", nullptr},
                    TypedCase{"blank", English, "6", " ", "6", nullptr},
                    TypedCase{"point", English, "66", ".", "", "."},
                    TypedCase{"comma_is_the_thousands_separator", English, "66", ",", "", ","},
                    TypedCase{"second_decimal_digit", English, "66.1", "2", "", "2"},
                    TypedCase{"third_decimal_digit", English, "66.12", "3", "", nullptr},
                    TypedCase{"second_point", English, "6.5", ".", "", nullptr},
                    TypedCase{"minus_in_front", English, "", "-", "5", "-"},
                    TypedCase{"plus_in_front", English, "", "+", "5", "+"},
                    TypedCase{"minus_behind", English, "5", "-", "", nullptr},
                    TypedCase{"second_minus", English, "-", "-", "5", nullptr},
                    TypedCase{"minus_into_empty_field", English, "", "-", "", "-"},
                    TypedCase{"digit_in_front_of_two_decimals", English, "", "9", "1.25", "9"},
                    TypedCase{"digit_between_point_and_two_decimals", English, "1.", "9", "25", nullptr},
                    TypedCase{"point_before_three_digits", English, "1", ".", "234", nullptr},
                    TypedCase{"german_point_is_the_thousands_separator", German, "1", ".", "", "."},
                    TypedCase{"german_comma_is_the_decimal_separator", German, "1.234", ",", "", ","},
                    TypedCase{"german_third_decimal", German, "1,23", "4", "", nullptr},
                    TypedCase{"french_point_enters_the_decimal_comma", French, "1", ".", "", ","},
                    TypedCase{"french_comma", French, "1", ",", "", ","},
                    TypedCase{"french_thousands_separator", French, "1", "\u202F", "234", "\u202F"},
                    TypedCase{"swiss_comma_enters_the_decimal_point", Swiss, "1'234", ",", "", "."},
                    TypedCase{"non_ascii_letter", English, "1", "\u00E9", "", nullptr}));

struct ValueCase {
    const char* name;
    NumberFormat format;
    const char* text;
    double value;
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

class TextValue : public testing::TestWithParam<ValueCase> {};

TEST_P(TextValue, ReadsTheTextWithThousandsSeparatorsIgnored) {
    const ValueCase& c = GetParam();
    EXPECT_DOUBLE_EQ(numberValue(c.text, c.format), c.value);
}

// Thousands separators are dropped wherever they stand, so "12,34" is 1234 and the German "2.5" is
// 25. Text that is not a number as a whole counts as 0: "12abc" does not give 12, and an exponent
// is not read. More than two decimals are kept here, although typing refuses them.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextValue,
    testing::Values(ValueCase{"whole", English, "66", 66}, ValueCase{"decimals", English, "67.9", 67.9},
                    ValueCase{"negative", English, "-0.5", -0.5}, ValueCase{"plus_sign", English, "+3", 3},
                    ValueCase{"thousands", English, "1,234,567.25", 1234567.25},
                    ValueCase{"misplaced_thousands", English, "12,34", 1234},
                    ValueCase{"more_than_two_decimals", English, "1.234", 1.234},
                    ValueCase{"trailing_point", English, "5.", 5},
                    ValueCase{"leading_point", English, ".5", 0.5}, ValueCase{"empty", English, "", 0},
                    ValueCase{"lone_minus", English, "-", 0}, ValueCase{"lone_point", English, ".", 0},
                    ValueCase{"letters", English, "abc", 0},
                    ValueCase{"digits_then_letters", English, "12abc", 0},
                    ValueCase{"exponent", English, "1e5", 0}, ValueCase{"blank_inside", English, "1 2", 0},
                    ValueCase{"german", German, "1.234,5", 1234.5},
                    ValueCase{"german_point_is_no_decimal", German, "2.5", 25},
                    ValueCase{"french", French, "12\u202F345,75", 12345.75}));

struct ShownCase {
    const char* name;
    NumberFormat format;
    double value;
    // Shown with thousands separators, and a zero as "0".
    const char* withoutFocus;
    // Shown without thousands separators, and a zero as an empty field.
    const char* withFocus;
};

void PrintTo(const ShownCase& c, std::ostream* out) {
    *out << c.name;
}

class ShownValue : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownValue, WithAndWithoutFocus) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(displayText(c.value, c.format), c.withoutFocus);
    // The two texts may differ, but must have the same value; for zero this holds because an empty
    // text reads as 0.
    EXPECT_EQ(editText(c.value, c.format), c.withFocus);
    // What the field shows reads back as the value it shows.
    EXPECT_DOUBLE_EQ(numberValue(displayText(c.value, c.format), c.format),
                     numberValue(editText(c.value, c.format), c.format));
}

// Rounding to two decimals comes before trailing zeros are dropped, so 66.999 becomes 67.00 and
// then "67". A value that rounds to zero loses its sign and is treated as zero, hence the empty
// text for -0.001 with focus. The minus does not count as a digit in grouping, so -150 gets no
// separator.
INSTANTIATE_TEST_SUITE_P(
    Values, ShownValue,
    testing::Values(ShownCase{"whole", English, 66, "66", "66"},
                    ShownCase{"thousands", English, 1234.5, "1,234.5", "1234.5"},
                    ShownCase{"millions", English, 1234567.25, "1,234,567.25", "1234567.25"},
                    ShownCase{"three_digits_get_no_separator", English, 999, "999", "999"},
                    ShownCase{"rounded_to_two_decimals", English, 2.345678, "2.35", "2.35"},
                    ShownCase{"rounded_up_to_a_whole", English, 66.999, "67", "67"},
                    ShownCase{"trailing_zero_dropped", English, 0.5, "0.5", "0.5"},
                    ShownCase{"negative", English, -1500, "-1,500", "-1500"},
                    ShownCase{"negative_below_a_thousand", English, -150, "-150", "-150"},
                    ShownCase{"zero", English, 0, "0", ""},
                    ShownCase{"rounds_to_zero", English, -0.001, "0", ""},
                    ShownCase{"german", German, 12345, "12.345", "12345"},
                    ShownCase{"german_decimals", German, 1234.5, "1.234,5", "1234,5"},
                    ShownCase{"french", French, 12345.75, "12\u202F345,75", "12345,75"}));

TEST(DisplayText, DropsTheThousandsSeparatorsRatherThanCutTheValue) {
    // Counts characters where a real field would measure the width of the drawn text.
    const auto fitsSixCharacters = [](std::string_view text) { return text.size() <= 6; };
    EXPECT_EQ(displayText(12345, German, fitsSixCharacters), "12.345");
    // With its separator, "123.456" has seven characters, one too many; without it the value fits.
    EXPECT_EQ(displayText(123456, German, fitsSixCharacters), "123456");
    EXPECT_EQ(displayText(1234.5, English, fitsSixCharacters), "1234.5");
}

// A value that does not fit even without separators ends in the ellipsis, so that it cannot read as
// another number; what is left of it reads back as nothing.
TEST(DisplayText, CutsAValueTooWideEvenSoVisiblyShort) {
    const auto fitting = [](std::size_t characters) {
        // Captures the room by value because the returned function outlives the call that made it.
        return [characters](std::string_view text) { return text.size() <= characters; };
    };
    const struct {
        double value;
        NumberFormat format;
        std::size_t room;
        const char* shown;
    } cases[] = {{1234.5, English, 5, "1234~"},  {1234.5, English, 4, "123~"},
                 {1234.56, German, 6, "1234,~"}, {123456789, English, 6, "12345~"},
                 {-1234567, English, 4, "-12~"}, {1234.5, English, 1, "~"},
                 {1234.5, English, 0, "~"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.room));
        const std::string shown = displayText(c.value, c.format, fitting(c.room), "~");
        EXPECT_EQ(shown, std::string(c.shown));
        EXPECT_FALSE(readsAsNumber(shown, c.format));
    }
}

TEST(DisplayText, HugeValuesAreShownWhole) {
    // 1e20 is beyond the range of a 64-bit integer, so a conversion through one would break this
    // case. Both values are exact as doubles, so every digit can be checked.
    EXPECT_EQ(editText(1e20, English), "100000000000000000000");
    EXPECT_EQ(displayText(-1e16, English), "-10,000,000,000,000,000");
}

struct EditCase {
    const char* name;
    NumberFormat format;
    const char* text;
    bool taken;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class OtherEdit : public testing::TestWithParam<EditCase> {};

// Judges a whole text at once, as after a paste, and is more lenient than typing: "1.2345" is
// taken although its third decimal could not be typed. An empty text is taken too, so the field
// can be cleared.
TEST_P(OtherEdit, IsTakenWhenItReadsAsANumber) {
    EXPECT_EQ(acceptsText(GetParam().text, GetParam().format), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(Pastes, OtherEdit,
                         testing::Values(EditCase{"number", English, "66", true},
                                         EditCase{"with_thousands", English, "1,234.5", true},
                                         EditCase{"many_decimals", English, "1.2345", true},
                                         EditCase{"empty", English, "", true},
                                         EditCase{"letters_after_digits", English, "12abc", false},
                                         EditCase{"blank", English, " 12", false},
                                         EditCase{"two_points", English, "1.2.3", false},
                                         EditCase{"german_two_decimal_commas", German, "1,2,5", false},
                                         EditCase{"german", German, "1.234,5", true}));

TEST(WithoutThousands, RemovesEverySeparatorOfSeveralBytes) {
    EXPECT_EQ(withoutThousands("1\u202F234\u202F567,5", French), "1234567,5");
    // With an empty separator the text must come back unchanged. An empty string is found at every
    // position, so a plain search-and-erase loop would never end.
    EXPECT_EQ(withoutThousands("1,2,3", NumberFormat{".", ""}), "1,2,3");
}

} // namespace
} // namespace korvane::ui
