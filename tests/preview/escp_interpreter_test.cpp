#include "escp_test_support.h"

#include <gtest/gtest.h>
#include <ostream>

namespace korvane::preview {
namespace {

using namespace attribute;

struct GridCase {
    const char* name;
    std::string stream;
    std::vector<std::string> grid; // of the first page
    GridCell cell = {};

    friend void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }
};

class TextGridTest : public testing::TestWithParam<GridCase> {};

TEST_P(TextGridTest, FirstPageShowsTheText) {
    const auto pages = interpret(GetParam().stream);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(textGrid(pages.front(), GetParam().cell), GetParam().grid);
}

const std::string Line81(81, 'x');

INSTANTIATE_TEST_SUITE_P(
    Movement, TextGridTest,
    testing::Values(
        GridCase{"CrLf", "AB\r\nCD", {"AB", "CD"}},
        GridCase{"LineFeedReturnsTheCarriage", "AB\nCD\nEF", {"AB", "CD", "EF"}},
        GridCase{"BlankLinesKeepTheirRows", "A\n\n\nB", {"A", "", "", "B"}},
        GridCase{"CarriageReturnOverprints", "AB\rX", {"XB"}},
        GridCase{"BackspaceStepsOneColumnBack", "AB\bX", {"AX"}},
        GridCase{"BackspaceStopsAtTheMargin", "\bA", {"A"}},
        GridCase{"TabsEveryEightColumns", "A\tB\tC", {"A       B       C"}},
        GridCase{"TabsSetByEscD", bytes({ESC, 'D', 3, 6, 0}) + "A\tB\tC\tD", {"A  B  CD"}},
        GridCase{"TabsFollowThePitch",
                 "\x0F"
                 "A\tB",
                 {"A       B"},
                 {42, 120}},
        GridCase{
            "TabsSetByEscDFollowThePitch", bytes({ESC, 'D', 4, 0, ESC, 'M'}) + "A\tB", {"A   B"}, {60, 120}},
        GridCase{"TabsIgnoreDoubleWidth", bytes({ESC, 'W', 1}) + "A\tB", {"A       B"}},
        GridCase{"TabsCountFromTheLeftMargin", bytes({ESC, 'l', 2}) + "A\tB", {"  A       B"}},
        GridCase{"TabPastTheRightMarginIsIgnored", bytes({ESC, 'Q', 6}) + "A\tB", {"AB"}},
        GridCase{"TabIncrement", bytes({ESC, 'e', 0, 3}) + "A\tB\tC", {"A  B  C"}},
        GridCase{"VerticalTabIncrement", bytes({ESC, 'e', 1, 2}) + "A\vB\vC", {"A", "", "B", "", "C"}},
        GridCase{"HorizontalSkip", "A" + bytes({ESC, 'f', 0, 3}) + "B", {"A   B"}},
        GridCase{"VerticalSkip", "AB" + bytes({ESC, 'f', 1, 2}) + "C", {"AB", "", "C"}},
        GridCase{"EscDWithoutTabsMakesTabsDoNothing", bytes({ESC, 'D', 0}) + "A\tB", {"AB"}},
        GridCase{"VerticalTabWithoutTabsIsALineFeed", "A\vB", {"A", "B"}},
        GridCase{"VerticalTabsSetByEscB", bytes({ESC, 'B', 3, 0}) + "A\vB", {"A", "", "", "B"}},
        GridCase{"TextPastTheRightMarginWraps", Line81, {std::string(80, 'x'), "x"}},
        GridCase{"LeftMarginByEscL", bytes({ESC, 'l', 5}) + "A\nB", {"     A", "     B"}},
        GridCase{"RightMarginByEscQ", bytes({ESC, 'Q', 4}) + "ABCDEF", {"ABCD", "EF"}},
        GridCase{"AbsolutePositionInSixtieths", bytes({ESC, '$', 60, 0}) + "A", {"          A"}},
        GridCase{"AbsolutePositionPastTheMarginIsIgnored", bytes({ESC, '$', 0xFF, 0x7F}) + "A", {"A"}},
        GridCase{"RelativePositionInOneEightieths", "A" + bytes({ESC, '\\', 36, 0}) + "B", {"A  B"}},
        GridCase{"RelativePositionBackwards", "ABC" + bytes({ESC, '\\', 0xDC, 0xFF}) + "X", {"AXC"}},
        GridCase{"EscJFeedsWithoutReturningTheCarriage", "A" + bytes({ESC, 'J', 30}) + "B", {"A", " B"}},
        GridCase{"EscJReverseFeed", "A\n" + bytes({ESC, 'j', 30}) + " B", {"AB"}},
        GridCase{"EightLinesPerInch", bytes({ESC, '0'}) + "A\nB\nC", {"A", "B", "C"}, {72, 90}},
        GridCase{"EscThreeSpacing", bytes({ESC, '3', 60}) + "A\nB", {"A", "", "B"}},
        GridCase{"EscASpacing", bytes({ESC, 'A', 20}) + "A\nB", {"A", "", "B"}},
        GridCase{"EscTwoRestoresSixLinesPerInch", bytes({ESC, '3', 60, ESC, '2'}) + "A\nB", {"A", "B"}},
        GridCase{"CancelDropsTheUnprintedLine", "AB\rCD\x18X", {"XB"}},
        GridCase{
            "AbsoluteVerticalPosition", "A" + bytes({ESC, '(', 'V', 2, 0, 120, 0}) + "B", {"A", "", " B"}},
        GridCase{"RelativeVerticalPosition", "A" + bytes({ESC, '(', 'v', 2, 0, 60, 0}) + "B", {"A", " B"}},
        GridCase{"VerticalPositionInChosenUnits",
                 bytes({ESC, '(', 'U', 1, 0, 5}) + "A" + bytes({ESC, '(', 'V', 2, 0, 240, 0}) + "B",
                 {"A", "", " B"}},
        GridCase{"VerticalPositionPastTheBottomIsIgnored",
                 "A" + bytes({ESC, '(', 'V', 2, 0, 0xFF, 0x7F}) + "B",
                 {"AB"}},
        GridCase{"TopMarginByPageFormat", bytes({ESC, '(', 'c', 4, 0, 60, 0, 0x58, 0x02}) + "A", {"", "A"}},
        GridCase{"DeleteAndOtherControlsPrintNothing",
                 "A\x7F\x01\x07\x1A"
                 "B",
                 {"AB"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    CharacterSets, TextGridTest,
    testing::Values(
        GridCase{
            "PrintDataAsCharacters", bytes({ESC, '(', '^', 4, 0, 0x01, 0x1B, 0x7F, 'A'}) + "B", {"☺←⌂AB"}},
        GridCase{"ItalicTableRepeatsTheLowerHalf", bytes({ESC, 't', 0}) + "\xC1\xE2", {"Ab"}},
        GridCase{"ItalicTableKeepsUpperControlCodes",
                 bytes({ESC, 't', 0}) + "A\x8A"
                                        "B",
                 {"A", "B"}},
        GridCase{"EscSixPrintsUpperControlCodes", bytes({ESC, 't', 0, ESC, '6'}) + "\x8A", {"◙"}},
        GridCase{"GraphicsTableAgain", bytes({ESC, 't', 0, ESC, 't', 1}) + "\xC1", {"┴"}},
        GridCase{"GermanSetAsKorvaneSendsIt", bytes({ESC, 'R', 2}) + "@[\\]{|}~", {"§ÄÖÜäöüß"}},
        GridCase{"UsaSetRestoresAscii", bytes({ESC, 'R', 2, ESC, 'R', 0}) + "@[\\]{|}~", {"@[\\]{|}~"}},
        GridCase{"UnknownSetIsIgnored", bytes({ESC, 'R', 2, ESC, 'R', 99}) + "@", {"§"}},
        GridCase{"ResetRestoresTheUsaSet", bytes({ESC, 'R', 2, ESC, '@'}) + "@", {"@"}},
        GridCase{"UpperHalfFromTheTable", "\x81\xE1\xC9\xB0", {"üß╔░"}},
        GridCase{"TableAssignedToTheSlotInUse",
                 bytes({ESC, '(', 't', 3, 0, 1, 14, 0}) + "\x8F\xE0\xA8\xA2\xA5\xE2",
                 {"Привет"}},
        GridCase{"AssignedTableWaitsForItsSlot",
                 bytes({ESC, '(', 't', 3, 0, 3, 10, 0}) + "\xA5" + bytes({ESC, 't', 3}) + "\xA5",
                 {"Ñą"}},
        GridCase{"SlotsAsDigits", bytes({ESC, '(', 't', 3, 0, '2', 3, 0, ESC, 't', '2'}) + "\xD5", {"ı"}},
        GridCase{"UnknownTableIsIgnored", bytes({ESC, '(', 't', 3, 0, 1, 99, 0}) + "\x8F", {"Å"}},
        GridCase{"ItalicAssignedToASlot", bytes({ESC, '(', 't', 3, 0, 3, 0, 0, ESC, 't', 3}) + "\xC1", {"A"}},
        GridCase{
            "ResetRestoresTheSetUpTable", bytes({ESC, '(', 't', 3, 0, 1, 14, 0, ESC, '@'}) + "\x8F", {"Å"}},
        GridCase{"InternationalSetStaysOverTheAssignedTable",
                 bytes({ESC, 'R', 2, ESC, '(', 't', 3, 0, 1, 14, 0}) + "@\x8F",
                 {"§П"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    IgnoredCommands, TextGridTest,
    testing::Values(
        GridCase{"OneParameter", bytes({ESC, 'x', 'A'}) + "B", {"B"}},
        GridCase{"TwoParameters", bytes({ESC, 'e', 'A', 'A'}) + "B", {"B"}},
        GridCase{"UnknownCommandTakesNothing", bytes({ESC, '~'}) + "B", {"B"}},
        GridCase{"ExtendedCommandTakesItsLength", bytes({ESC, '(', 'U', 3, 0, 'A', 'A', 'A'}) + "B", {"B"}},
        GridCase{
            "DownloadTakesItsCharacters",
            bytes({ESC, '&', 0, 'A', 'B', 0, 2, 0, 'A', 'A', 'A', 'A', 'A', 'A', 0, 1, 0, 'A', 'A', 'A'}) +
                "C",
            {"C"}},
        GridCase{
            "NineDotImageTakesTwoBytesAColumn", bytes({ESC, '^', 0, 2, 0, 'A', 'A', 'A', 'A'}) + "B", {"B"}},
        GridCase{
            "RasterTakesItsRows", bytes({ESC, '.', 0, 10, 10, 2, 16, 0, 'A', 'A', 'A', 'A'}) + "B", {"B"}},
        GridCase{"CompressedRasterCountsDecodedBytes",
                 bytes({ESC, '.', 1, 10, 10, 1, 32, 0, 0xFE, 'A', 0, 'A'}) + "B",
                 {"B"}},
        GridCase{"BitImageDataIsNoText", bytes({ESC, 'K', 12, 0}) + std::string(12, 'A') + "B", {"  B"}}),
    [](const auto& info) { return info.param.name; });

struct AttributeCase {
    const char* name;
    std::string stream; // printed before the letter X
    std::int32_t width;
    Attributes attributes;
};

void PrintTo(const AttributeCase& c, std::ostream* out) {
    *out << c.name;
}

class AttributeTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeTest, LetterIsPrintedWithPitchAndAttributes) {
    const auto pages = interpret(GetParam().stream + "X");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 1u);
    const Glyph& glyph = pages[0].glyphs[0];
    EXPECT_EQ(glyph.code, U'X');
    EXPECT_EQ(glyph.width, GetParam().width);
    EXPECT_EQ(glyph.attributes, GetParam().attributes);
}

constexpr std::int32_t Pica = 72, Elite = 60, Fifteen = 48, CondensedPica = 42, CondensedElite = 36;

INSTANTIATE_TEST_SUITE_P(
    MasterSelect, AttributeTest,
    testing::Values(AttributeCase{"Plain", bytes({ESC, '!', 0}), Pica, 0},
                    AttributeCase{"Elite", bytes({ESC, '!', 1}), Elite, 0},
                    AttributeCase{"ProportionalKeepsThePitch", bytes({ESC, '!', 2}), Pica, 0},
                    AttributeCase{"Condensed", bytes({ESC, '!', 4}), CondensedPica, Condensed},
                    AttributeCase{"CondensedElite", bytes({ESC, '!', 5}), CondensedElite, Condensed},
                    AttributeCase{"Bold", bytes({ESC, '!', 8}), Pica, Bold},
                    AttributeCase{"DoubleStrike", bytes({ESC, '!', 16}), Pica, DoubleStrike},
                    AttributeCase{"DoubleWidth", bytes({ESC, '!', 32}), 2 * Pica, DoubleWidth},
                    AttributeCase{"Italic", bytes({ESC, '!', 64}), Pica, Italic},
                    AttributeCase{"Underline", bytes({ESC, '!', 128}), Pica, Underline},
                    AttributeCase{"Everything", bytes({ESC, '!', 0xFF}), 2 * CondensedElite,
                                  Condensed | Bold | DoubleStrike | DoubleWidth | Italic | Underline},
                    AttributeCase{"ZeroCancelsEverything", bytes({ESC, '!', 0xFF, ESC, '!', 0}), Pica, 0},
                    AttributeCase{"ZeroCancelsFifteenPitch", bytes({ESC, 'g', ESC, '!', 0}), Pica, 0}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    SingleCommands, AttributeTest,
    testing::Values(
        AttributeCase{"ShiftInCondenses", "\x0F", CondensedPica, Condensed},
        AttributeCase{"EscShiftInCondenses", bytes({ESC, 0x0F}), CondensedPica, Condensed},
        AttributeCase{"Dc2EndsCondensed", "\x0F\x12", Pica, 0},
        AttributeCase{"CondensedElite", bytes({ESC, 'M', 0x0F}), CondensedElite, Condensed},
        AttributeCase{"FifteenPitchIsNotCondensedFurther", bytes({ESC, 'g', 0x0F}), Fifteen, 0},
        AttributeCase{"ShiftOutDoublesTheWidth", "\x0E", 2 * Pica, DoubleWidth},
        AttributeCase{"EscShiftOutDoublesTheWidth", bytes({ESC, 0x0E}), 2 * Pica, DoubleWidth},
        AttributeCase{"Dc4EndsOneLineDoubleWidth", "\x0E\x14", Pica, 0},
        AttributeCase{"LineFeedEndsOneLineDoubleWidth", "\x0E\n", Pica, 0},
        AttributeCase{"CarriageReturnEndsOneLineDoubleWidth", "\x0E\r", Pica, 0},
        AttributeCase{"MasterSelectEndsOneLineDoubleWidth", bytes({0x0E, ESC, '!', 0}), Pica, 0},
        AttributeCase{"EscWOne", bytes({ESC, 'W', 1}), 2 * Pica, DoubleWidth},
        AttributeCase{"EscWAsciiOne", bytes({ESC, 'W', '1'}), 2 * Pica, DoubleWidth},
        AttributeCase{"EscWZeroEndsShiftOut", bytes({0x0E, ESC, 'W', 0}), Pica, 0},
        AttributeCase{"EscWStaysAfterLineFeed", bytes({ESC, 'W', 1, '\n'}), 2 * Pica, DoubleWidth},
        AttributeCase{"EscM", bytes({ESC, 'M'}), Elite, 0},
        AttributeCase{"EscP", bytes({ESC, 'M', ESC, 'P'}), Pica, 0},
        AttributeCase{"EscG", bytes({ESC, 'g'}), Fifteen, 0},
        AttributeCase{"EscE", bytes({ESC, 'E'}), Pica, Bold},
        AttributeCase{"EscF", bytes({ESC, 'E', ESC, 'F'}), Pica, 0},
        AttributeCase{"EscGUpper", bytes({ESC, 'G'}), Pica, DoubleStrike},
        AttributeCase{"EscH", bytes({ESC, 'G', ESC, 'H'}), Pica, 0},
        AttributeCase{"EscFour", bytes({ESC, '4'}), Pica, Italic},
        AttributeCase{"EscFive", bytes({ESC, '4', ESC, '5'}), Pica, 0},
        AttributeCase{"EscMinusOne", bytes({ESC, '-', 1}), Pica, Underline},
        AttributeCase{"EscMinusAsciiOne", bytes({ESC, '-', '1'}), Pica, Underline},
        AttributeCase{"EscMinusAsciiZero", bytes({ESC, '-', 1, ESC, '-', '0'}), Pica, 0},
        AttributeCase{"DoubleHeight", bytes({ESC, 'w', 1}), Pica, DoubleHeight},
        AttributeCase{"Superscript", bytes({ESC, 'S', 0}), Pica, Superscript},
        AttributeCase{"Subscript", bytes({ESC, 'S', 1}), Pica, Subscript},
        AttributeCase{"EscTEndsScripts", bytes({ESC, 'S', 1, ESC, 'T'}), Pica, 0},
        AttributeCase{"HorizontalMotionIndex", bytes({ESC, 'c', 40, 0}), 80, 0},
        AttributeCase{"ExtraSpaceLeavesTheCharacterItsWidth", bytes({ESC, ' ', 6}), Pica, 0},
        AttributeCase{"UnderlineByScoreCommand", bytes({ESC, '(', '-', 3, 0, 1, 1, 1}), Pica, Underline},
        AttributeCase{"StrikeThroughByScoreCommand", bytes({ESC, '(', '-', 3, 0, 1, 2, 1}), Pica,
                      StrikeThrough},
        AttributeCase{"OverscoreByScoreCommand", bytes({ESC, '(', '-', 3, 0, 1, 3, 2}), Pica, Overscore},
        AttributeCase{"ScoreStyleZeroEndsTheLine",
                      bytes({ESC, '(', '-', 3, 0, 1, 2, 1, ESC, '(', '-', 3, 0, 1, 2, 0}), Pica, 0},
        AttributeCase{"ResetEndsStrikeThroughAndOverscore",
                      bytes({ESC, '(', '-', 3, 0, 1, 2, 1, ESC, '(', '-', 3, 0, 1, 3, 1, ESC, '@'}), Pica, 0},
        AttributeCase{"ItalicTableUpperEscapeStartsACommand", bytes({ESC, 't', 0, 0x9B, 'E'}), Pica, Bold},
        AttributeCase{"ResetCancelsEverything", bytes({ESC, '!', 0xFF, ESC, 'g', ESC, '@'}), Pica, 0}),
    [](const auto& info) { return info.param.name; });

TEST(GlyphPlacement, ItalicTableCharactersAreItalic) {
    const auto pages = interpret(bytes({ESC, 't', 0}) + "\xC1");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 1u);
    EXPECT_EQ(pages[0].glyphs[0].code, U'A');
    EXPECT_EQ(pages[0].glyphs[0].attributes, Italic);
}

TEST(GlyphPlacement, CondensedColumnsStepBySeventeenPointOneFourPerInch) {
    const auto pages = interpret("\x0F"
                                 "ABC");
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    ASSERT_EQ(page.glyphs.size(), 3u);
    EXPECT_EQ(page.glyphs[0].x, page.printLeft);
    EXPECT_EQ(page.glyphs[2].x, page.printLeft + 2 * 42);
    EXPECT_EQ(textGrid(page, {42, 120}), std::vector<std::string>{"ABC"});
}

TEST(GlyphPlacement, LettersSitAtTheirLinesTopInSixthsOfAnInch) {
    const auto pages = interpret("A\nB");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 2u);
    EXPECT_EQ(pages[0].glyphs[0].y, 0);
    EXPECT_EQ(pages[0].glyphs[1].y, UnitsPerInch / 6);
    EXPECT_EQ(pages[0].glyphs[1].height, UnitsPerInch / 6);
}

struct SpacingCase {
    const char* name;
    std::string stream; // before "AB"
    std::int32_t width;
    std::int32_t step; // from A to B
};

void PrintTo(const SpacingCase& c, std::ostream* out) {
    *out << c.name;
}

class ExtraSpaceTest : public testing::TestWithParam<SpacingCase> {};

// ESC SP n puts n/180 in between characters and leaves the characters as they are.
TEST_P(ExtraSpaceTest, LiesBetweenCharacters) {
    const auto pages = interpret(GetParam().stream + "AB");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 2u);
    EXPECT_EQ(pages[0].glyphs[0].width, GetParam().width);
    EXPECT_EQ(pages[0].glyphs[1].width, GetParam().width);
    EXPECT_EQ(pages[0].glyphs[1].x - pages[0].glyphs[0].x, GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, ExtraSpaceTest,
    testing::Values(SpacingCase{"Pica", bytes({ESC, ' ', 18}), Pica, Pica + 72},
                    SpacingCase{"DoubleWidthDoublesIt", bytes({ESC, 'W', 1, ESC, ' ', 18}), 2 * Pica,
                                2 * Pica + 144},
                    SpacingCase{"ResetEndsIt", bytes({ESC, ' ', 18, ESC, '@'}), Pica, Pica}),
    [](const auto& info) { return info.param.name; });

// ESC p 1: characters advance by the proportional font's widths (here i 20, M 100, others 50 units).
struct ProportionalCase {
    const char* name;
    std::string stream;
    std::vector<std::int32_t> x;     // of the glyphs, from the paper's left edge
    std::vector<std::int32_t> width; // of the glyphs
    bool proportional = true;        // the glyphs' attribute

    friend void PrintTo(const ProportionalCase& c, std::ostream* out) { *out << c.name; }
};

InterpreterOptions withProportionalFont() {
    InterpreterOptions options{letterPaper(), CharacterTable::Pc437};
    options.proportionalWidths = [](char32_t code) { return code == U'i' ? 20 : code == U'M' ? 100 : 50; };
    return options;
}

class ProportionalTest : public testing::TestWithParam<ProportionalCase> {};

TEST_P(ProportionalTest, CharactersAdvanceByTheirOwnWidths) {
    const auto pages = interpret(GetParam().stream, withProportionalFont());
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::int32_t> x;
    std::vector<std::int32_t> width;
    for (const Glyph& glyph : pages[0].glyphs) {
        x.push_back(glyph.x);
        width.push_back(glyph.width);
        EXPECT_EQ((glyph.attributes & Proportional) != 0, GetParam().proportional) << "at " << glyph.x;
    }
    EXPECT_EQ(x, GetParam().x);
    EXPECT_EQ(width, GetParam().width);
}

constexpr std::int32_t Left = 180;

INSTANTIATE_TEST_SUITE_P(
    Modes, ProportionalTest,
    testing::Values(
        ProportionalCase{
            "Proportional", bytes({ESC, 'p', 1}) + "iMx", {Left, Left + 20, Left + 120}, {20, 100, 50}},
        ProportionalCase{"ByDigit", bytes({ESC, 'p', '1'}) + "iM", {Left, Left + 20}, {20, 100}},
        ProportionalCase{
            "FixedPitchAgain", bytes({ESC, 'p', 1, ESC, 'p', 0}) + "iM", {Left, Left + 72}, {72, 72}, false},
        ProportionalCase{
            "ResetEndsIt", bytes({ESC, 'p', 1, ESC, '@'}) + "iM", {Left, Left + 72}, {72, 72}, false},
        ProportionalCase{
            "CondensedDoesNotApply", bytes({ESC, 'p', 1, 0x0F}) + "iM", {Left, Left + 20}, {20, 100}},
        ProportionalCase{"DoubleWidthDoublesTheWidths",
                         bytes({ESC, 'p', 1, ESC, 'W', 1}) + "iM",
                         {Left, Left + 40},
                         {40, 200}},
        ProportionalCase{
            "ExtraSpaceLiesBetween", bytes({ESC, 'p', 1, ESC, ' ', 10}) + "iM", {Left, Left + 60}, {20, 100}},
        ProportionalCase{
            "ScriptsAreNarrowerToo", bytes({ESC, 'p', 1, ESC, 'S', 0}) + "Mx", {Left, Left + 66}, {66, 33}},
        ProportionalCase{"CentredByTheirWidths",
                         bytes({ESC, 'p', 1, ESC, 'a', 1}) + "iM\r\n",
                         {(Left + 5940 - 120) / 2, (Left + 5940 - 120) / 2 + 20},
                         {20, 100}}),
    [](const auto& info) { return info.param.name; });

// 150 narrow characters take 3000 of the line's 5760 units: one line, where fixed pitch needs two.
TEST(Proportional, NarrowCharactersFillALineFurther) {
    const auto pages = interpret(bytes({ESC, 'p', 1}) + std::string(150, 'i'), withProportionalFont());
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 150u);
    EXPECT_EQ(pages[0].glyphs.back().y, 0);
    EXPECT_EQ(pages[0].glyphs.back().x, Left + 149 * 20);
}

TEST(Proportional, WithoutAProportionalFontThePitchStays) {
    const auto pages = interpret(bytes({ESC, 'p', 1}) + "iM");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 2u);
    EXPECT_EQ(pages[0].glyphs[1].x, Left + Pica);
    EXPECT_EQ(pages[0].glyphs[1].attributes, 0);
}

// ESC a lays out each line's text between the margins (letter paper: 1/4 in to 8 1/4 in) when the
// line ends; trailing blanks are not text.
struct JustificationCase {
    const char* name;
    std::string stream;
    std::vector<std::int32_t> x; // of the glyphs of the first line, from the paper's left edge

    friend void PrintTo(const JustificationCase& c, std::ostream* out) { *out << c.name; }
};

class JustificationTest : public testing::TestWithParam<JustificationCase> {};

TEST_P(JustificationTest, PlacesTheLine) {
    const auto pages = interpret(GetParam().stream);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::int32_t> x;
    for (const Glyph& glyph : pages[0].glyphs) {
        if (glyph.y == 0) {
            x.push_back(glyph.x);
        }
    }
    EXPECT_EQ(x, GetParam().x);
}

constexpr std::int32_t LeftMargin = 180, RightMargin = 180 + 8 * 720;

INSTANTIATE_TEST_SUITE_P(
    Modes, JustificationTest,
    testing::Values(
        JustificationCase{"LeftByDefault", "AB\r\n", {LeftMargin, LeftMargin + Pica}},
        JustificationCase{"Centred",
                          bytes({ESC, 'a', 1}) + "AB\r\n",
                          {(LeftMargin + RightMargin) / 2 - Pica, (LeftMargin + RightMargin) / 2}},
        JustificationCase{"CentredByDigit",
                          bytes({ESC, 'a', '1'}) + "AB\r\n",
                          {(LeftMargin + RightMargin) / 2 - Pica, (LeftMargin + RightMargin) / 2}},
        JustificationCase{"RightWithoutTrailingBlanks",
                          bytes({ESC, 'a', 2}) + "AB  \r\n",
                          {RightMargin - 2 * Pica, RightMargin - Pica}},
        JustificationCase{"CentredWithBlanksToTheMargin",
                          bytes({ESC, 'a', 1}) + "AB" + std::string(78, ' ') + "\r\n",
                          {(LeftMargin + RightMargin) / 2 - Pica, (LeftMargin + RightMargin) / 2}},
        JustificationCase{"FullWithBlanksToTheMargin",
                          bytes({ESC, 'a', 3}) + std::string(30, 'A') + " " + std::string(39, 'B') +
                              std::string(10, ' ') + "\r\n",
                          [] {
                              std::vector<std::int32_t> x;
                              for (int column = 0; column < 70; ++column) {
                                  x.push_back(LeftMargin + (column + (column > 30 ? 10 : 0)) * Pica);
                              }
                              return x;
                          }()},
        JustificationCase{"RightAfterTheHeadWentBackOverBlanks",
                          bytes({ESC, 'a', 2}) + "A" + std::string(70, ' ') + bytes({ESC, '$', 60, 0}) +
                              "B\r\n",
                          [] {
                              // A and the blanks up to B's column move; the blanks past B stay out.
                              std::vector<std::int32_t> x;
                              for (int column = 0; column <= 10; ++column) {
                                  x.push_back(RightMargin - (11 - column) * Pica);
                              }
                              x.push_back(RightMargin - Pica);
                              return x;
                          }()},
        JustificationCase{"RightAtTheEndOfThePage",
                          bytes({ESC, 'a', 2}) + "AB",
                          {RightMargin - 2 * Pica, RightMargin - Pica}},
        JustificationCase{
            "BackToLeft", bytes({ESC, 'a', 2, ESC, 'a', 0}) + "AB\r\n", {LeftMargin, LeftMargin + Pica}},
        JustificationCase{
            "ResetEndsIt", bytes({ESC, 'a', 2, ESC, '@'}) + "AB\r\n", {LeftMargin, LeftMargin + Pica}},
        JustificationCase{"OutOfRangeIsIgnored",
                          bytes({ESC, 'a', 2, ESC, 'a', 4}) + "AB\r\n",
                          {RightMargin - 2 * Pica, RightMargin - Pica}},
        // 70 of 80 columns: the 10 columns left over go to the two blanks, half each.
        JustificationCase{"FullWidensTheBlanksBetweenWords",
                          bytes({ESC, 'a', 3}) + std::string(30, 'A') + " " + std::string(18, 'B') + " " +
                              std::string(20, 'C') + "\r\n",
                          [] {
                              std::vector<std::int32_t> x;
                              for (int column = 0; column < 70; ++column) {
                                  const int widened = column > 49 ? 10 : column > 30 ? 5 : 0;
                                  x.push_back(LeftMargin + (column + widened) * Pica);
                              }
                              return x;
                          }()},
        // 60 of 80 columns is the end of a paragraph.
        JustificationCase{"FullLeavesAShortLine",
                          bytes({ESC, 'a', 3}) + std::string(30, 'A') + " " + std::string(29, 'B') + "\r\n",
                          [] {
                              std::vector<std::int32_t> x;
                              for (int column = 0; column < 60; ++column) {
                                  x.push_back(LeftMargin + column * Pica);
                              }
                              return x;
                          }()}),
    [](const auto& info) { return info.param.name; });

TEST(Justification, AppliesToEveryLineAfterTheCommand) {
    const auto pages = interpret("A\r\n" + bytes({ESC, 'a', 2}) + "B\r\nC\nD");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 4u);
    EXPECT_EQ(pages[0].glyphs[0].x, LeftMargin);
    for (std::size_t line = 1; line < 4; ++line) {
        EXPECT_EQ(pages[0].glyphs[line].x, RightMargin - Pica) << "line " << line;
        EXPECT_EQ(pages[0].glyphs[line].y, static_cast<std::int32_t>(line) * 120);
    }
}

// A line struck twice (bold by overstriking) stays one line of glyphs in one place.
TEST(Justification, OverstruckLineLandsOnItself) {
    const auto pages = interpret(bytes({ESC, 'a', 1}) + "AB\rAB\r\n");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 2u);
    EXPECT_EQ(pages[0].glyphs[0].x, (LeftMargin + RightMargin) / 2 - Pica);
}

TEST(Justification, FullWidensTheBlanksUnderlineRunsThrough) {
    const std::string words = std::string(35, 'A') + " " + std::string(34, 'B');
    const auto pages = interpret(bytes({ESC, 'a', 3, ESC, '-', 1}) + words + "\r\n");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 70u);
    const Glyph& blank = pages[0].glyphs[35];
    EXPECT_EQ(blank.x, LeftMargin + 35 * Pica);
    EXPECT_EQ(blank.width, 11 * Pica);
    EXPECT_EQ(pages[0].glyphs.back().x + Pica, RightMargin);
}

// Superscript and subscript characters are two thirds of the line high, at its top or its bottom.
TEST(GlyphPlacement, ScriptsAreSmallerAtTheTopOrTheBottom) {
    const auto pages = interpret(bytes({ESC, 'S', 0}) + "A" + bytes({ESC, 'S', 1}) + "B");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 2u);
    EXPECT_EQ(pages[0].glyphs[0].y, 0);
    EXPECT_EQ(pages[0].glyphs[0].height, 80);
    EXPECT_EQ(pages[0].glyphs[1].y, 40);
    EXPECT_EQ(pages[0].glyphs[1].height, 80);
    EXPECT_EQ(pages[0].glyphs[1].width, Pica);
}

TEST(GlyphPlacement, SpacesArePlacedSoThatUnderlineRunsThroughThem) {
    const auto pages = interpret(bytes({ESC, '-', 1}) + "A B");
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].glyphs.size(), 3u);
    EXPECT_EQ(pages[0].glyphs[1].code, U' ');
    EXPECT_EQ(pages[0].glyphs[1].attributes, Underline);
}

// Each image mode's dots: where its pins strike (the middle of their column and row) and how
// big a dot they leave, and where the text after the image starts. x is from column 0.
struct ImageCase {
    const char* name;
    std::string stream; // an image, then "A"
    std::vector<Dot> dots;
    std::int32_t textX;

    friend void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }
};

class ImageModeTest : public testing::TestWithParam<ImageCase> {};

TEST_P(ImageModeTest, DotsAndTheFollowingText) {
    const auto pages = interpret(GetParam().stream + "A");
    ASSERT_EQ(pages.size(), 1u);
    const std::int32_t left = pages[0].printLeft;
    std::vector<Dot> dots = pages[0].dots;
    for (Dot& dot : dots) {
        dot.x -= left;
    }
    EXPECT_EQ(dots, GetParam().dots);
    ASSERT_EQ(pages[0].glyphs.size(), 1u);
    EXPECT_EQ(pages[0].glyphs[0].x - left, GetParam().textX);
}

constexpr std::int32_t NinePinDot = 10;      // 1/72 in
constexpr std::int32_t TwentyFourPinDot = 6; // 1/120 in

INSTANTIATE_TEST_SUITE_P(
    Modes, ImageModeTest,
    testing::Values(ImageCase{"EightDotsAtSixtyDotsPerInch",
                              bytes({ESC, 'K', 2, 0, 0x80, 0x01}),
                              {{6, 6, NinePinDot}, {12 + 6, 7 * 12 + 6, NinePinDot}},
                              24},
                    ImageCase{"TwentyFourDotsTopPinFirst",
                              bytes({ESC, '*', 39, 1, 0, 0x80, 0x00, 0x01}),
                              {{2, 2, TwentyFourPinDot}, {2, 23 * 4 + 2, TwentyFourPinDot}},
                              4},
                    ImageCase{"SeventyTwoDotsPerInch",
                              bytes({ESC, '*', 5, 2, 0, 0x80, 0x80}),
                              {{5, 6, NinePinDot}, {10 + 5, 6, NinePinDot}},
                              20},
                    ImageCase{"HundredFortyFourDotsPerInch",
                              bytes({ESC, '*', 7, 2, 0, 0x01, 0x01}),
                              {{2, 7 * 12 + 6, NinePinDot}, {5 + 2, 7 * 12 + 6, NinePinDot}},
                              10},
                    ImageCase{"NineDotColumnsTakeTheNinthPinFromTheSecondByte",
                              bytes({ESC, '^', 0, 2, 0, 0x80, 0x80, 0x00, 0x7F}),
                              {{6, 6, NinePinDot}, {6, 8 * 12 + 6, NinePinDot}},
                              24},
                    ImageCase{"NineDotColumnsInAnUnknownDensityAreNotPrinted",
                              bytes({ESC, '^', 40, 1, 0, 0xFF, 0xFF}),
                              {},
                              0},
                    ImageCase{"RasterRowsLeftmostDotFirst",
                              bytes({ESC, '.', 0, 20, 20, 2, 9, 0, 0x80, 0x80, 0x01, 0x00}),
                              {{2, 2, TwentyFourPinDot},
                               {8 * 4 + 2, 2, TwentyFourPinDot},
                               {7 * 4 + 2, 4 + 2, TwentyFourPinDot}},
                              9 * 4},
                    ImageCase{"RasterAtThreeHundredSixtyDotsPerInch",
                              bytes({ESC, '.', 0, 10, 10, 1, 2, 0, 0xC0}),
                              {{1, 1, TwentyFourPinDot}, {2 + 1, 1, TwentyFourPinDot}},
                              4},
                    ImageCase{"CompressedRasterRepeatsAndCopies",
                              bytes({ESC, '.', 1, 20, 20, 1, 24, 0, 0xFF, 0x01, 0x00, 0x80}),
                              {{7 * 4 + 2, 2, TwentyFourPinDot},
                               {15 * 4 + 2, 2, TwentyFourPinDot},
                               {16 * 4 + 2, 2, TwentyFourPinDot}},
                              24 * 4},
                    ImageCase{"RasterBelowAVerticalMoveInChosenUnits",
                              bytes({ESC, '(', 'U', 5,   0,   4, 4,  4,  0xA0, 0x05, ESC, '(',  'v', 2,
                                     0,   4,   0,   ESC, '.', 0, 20, 20, 1,    1,    0,   0x80, '\r'}),
                              {{2, 8 + 2, TwentyFourPinDot}},
                              0}),
    [](const auto& info) { return info.param.name; });

TEST(BitImage, ColumnsPastTheRightMarginAreDropped) {
    const auto pages = interpret(bytes({ESC, 'Q', 1, ESC, 'K', 8, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].dots.size(), 6u); // 1/10 in at 60 dpi
}

} // namespace
} // namespace korvane::preview

namespace korvane::preview {
namespace {

struct ModeCase {
    const char* name;
    int masterSelect; // the mode's ESC ! value
    std::int32_t pitch;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

class KorvaneStreamTest : public testing::TestWithParam<ModeCase> {};

// What the print job sends: the German set, the mode's pitch, lines ended by LF alone, CR LF at
// manual page ends, the standard pitch at the end.
TEST_P(KorvaneStreamTest, PrintsEachLineOnItsOwnRowInTheModesPitch) {
    const std::string stream = bytes({ESC, 'R', 2, ESC, '!', GetParam().masterSelect}) +
                               "Stra\xE1"
                               "e [1]\n" +
                               "\n" + "{|}~ @\n" + "\r\n" + bytes({ESC, '!', 0});
    const auto pages = interpret(stream, {letterPaper(), CharacterTable::Pc850});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(textGrid(pages[0], {GetParam().pitch, UnitsPerInch / 6}),
              (std::vector<std::string>{"Straße Ä1Ü", "", "äöüß §"}));
    for (const Glyph& glyph : pages[0].glyphs) {
        EXPECT_EQ(glyph.width, GetParam().pitch);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KorvaneStreamTest,
                         testing::Values(ModeCase{"Standard", 0, 72}, ModeCase{"StandardElite", 1, 60},
                                         ModeCase{"Condensed", 4, 42}, ModeCase{"CondensedElite", 5, 36}),
                         [](const auto& info) { return info.param.name; });

// A page holds what lands on each spot once, however often the head passes over it.
TEST(Overstrike, SameLineStruckOverAndOverIsHeldOnce) {
    std::string line(80, ' ');
    for (int column = 0; column < 80; ++column) {
        line[column] = static_cast<char>('A' + column % 26);
    }
    std::string stream;
    for (int pass = 0; pass < 1000; ++pass) {
        stream += line + "\r";
    }
    const auto pages = interpret(stream);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].glyphs.size(), 80u);
    EXPECT_EQ(textGrid(pages[0]), std::vector<std::string>{line});
}

TEST(Overstrike, OneSpotKeepsAtMostSixteenDifferentCharacters) {
    std::string stream;
    for (int code = 'A'; code < 'A' + 40; ++code) {
        stream += static_cast<char>(code);
        stream += "\r";
    }
    const auto pages = interpret(stream + "\n_");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].glyphs.size(), 17u);
}

TEST(Overstrike, BoldByStrikingTwiceKeepsBothGlyphs) {
    const auto pages = interpret("AB\r" + bytes({ESC, 'E'}) + "AB");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].glyphs.size(), 4u);
}

TEST(Overstrike, CancelledTextCanBeStruckAgain) {
    const auto pages = interpret("AB\rCD\x18"
                                 "CD");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].glyphs.size(), 4u);
    EXPECT_EQ(textGrid(pages[0]), std::vector<std::string>{"CD"});
}

TEST(Overstrike, BitImageStruckOverAndOverIsHeldOnce) {
    std::string stream;
    for (int pass = 0; pass < 100; ++pass) {
        stream += bytes({ESC, 'K', 2, 0, 0xFF, 0x81, '\r'});
    }
    const auto pages = interpret(stream);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].dots.size(), 10u);
}

} // namespace
} // namespace korvane::preview
