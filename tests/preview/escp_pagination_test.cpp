/*
 * Checks where a stream of ESC/P printer bytes is broken into pages and what size those pages get.
 * The table-driven cases run a whole stream through interpret and compare the glyph count of every
 * page, so a break that comes one line early or late shows as a shifted count. The later tests
 * look at page dimensions, at finding papers by name, and at EscpInterpreter used directly: bytes
 * go in through feed, completed pages come out through the callback, and finish hands over the
 * last one.
 */
#include "escp_test_support.h"

#include <gtest/gtest.h>
#include <ostream>

namespace korvane::preview {
namespace {

// Puts one glyph on each line, so a page's glyph count is also the number of lines that fitted on
// it.
std::string lines(int count) {
    std::string stream;
    for (int i = 0; i < count; ++i) {
        stream += "x\n";
    }
    return stream;
}

struct PaginationCase {
    const char* name;
    std::string stream;
    PaperSettings paper;
    // One entry per expected page, in order. A 0 is a page that is fed but blank, while an empty
    // list means no page comes out at all.
    std::vector<std::size_t> glyphsPerPage;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure would dump the struct's raw bytes.
void PrintTo(const PaginationCase& c, std::ostream* out) {
    *out << c.name;
}

class PaginationTest : public testing::TestWithParam<PaginationCase> {};

TEST_P(PaginationTest, PagesBreakWhereThePrinterBreaksThem) {
    const auto pages = interpret(GetParam().stream, {GetParam().paper, CharacterTable::Pc437});
    std::vector<std::size_t> glyphsPerPage;
    for (const Page& page : pages) {
        glyphsPerPage.push_back(page.glyphs.size());
        // The count was pushed just before, so its size is the page's position counted from 1.
        EXPECT_EQ(page.number, static_cast<int>(glyphsPerPage.size()));
    }
    EXPECT_EQ(glyphsPerPage, GetParam().glyphsPerPage);
}

const std::string Esc = bytes({ESC});

// Lines are 1/6 inch apart by default, so 11 inches hold 66; ESC 0 sets 1/8 inch and gives 88. The
// lone glyph on a last page is the line that no longer fits. Lengths in units come low byte first:
// 0x84, 0x03 is 900, which at 1/360 inch is 2.5 inches or 15 lines. Margins of 60 and 600 leave
// 540 units, 1.5 inches, so 9 lines a page. ESC 2 after ESC C restores the line spacing but leaves
// the form length already set.
INSTANTIATE_TEST_SUITE_P(
    FormLength, PaginationTest,
    testing::Values(
        PaginationCase{"LetterHoldsSixtySixLines", lines(67), letterPaper(), {66, 1}},
        PaginationCase{"TwelveInchFormHoldsSeventyTwo", lines(73), twelveInchPaper(), {72, 1}},
        PaginationCase{"A4SheetHoldsSeventy", lines(71), a4Paper(), {70, 1}},
        PaginationCase{"WideCarriageHoldsSixtySix", lines(67), widePaper(), {66, 1}},
        PaginationCase{"EightLinesPerInchFitEightyEight", Esc + "0" + lines(89), letterPaper(), {88, 1}},
        PaginationCase{"TrailingLineFeedsMakeNoEmptyPage", lines(66) + "\n\n", letterPaper(), {66}},
        PaginationCase{"FormLengthInLines", bytes({ESC, 'C', 10}) + lines(11), letterPaper(), {10, 1}},
        PaginationCase{"FormLengthInInches", bytes({ESC, 'C', 0, 3}) + lines(19), letterPaper(), {18, 1}},
        PaginationCase{"SkipOverPerforation", bytes({ESC, 'N', 6}) + lines(61), letterPaper(), {60, 1}},
        PaginationCase{"EscOCancelsTheSkip", bytes({ESC, 'N', 6, ESC, 'O'}) + lines(61), letterPaper(), {61}},
        PaginationCase{
            "FormLengthCancelsTheSkip", bytes({ESC, 'N', 6, ESC, 'C', 66}) + lines(61), letterPaper(), {61}},
        // Printers take forms of 22 in at most: 132 lines.
        PaginationCase{"FormLengthInInchesStopsAtTwentyTwo",
                       bytes({ESC, 'C', 0, 30}) + lines(133),
                       letterPaper(),
                       {132, 1}},
        PaginationCase{"FormLengthInLinesStopsAtTwentyTwo",
                       bytes({ESC, 'A', 60, ESC, 'C', 127, ESC, '2'}) + lines(133),
                       letterPaper(),
                       {132, 1}},
        PaginationCase{"PageLengthInUnitsStopsAtTwentyTwo",
                       bytes({ESC, '(', 'U', 1, 0, 60, ESC, '(', 'C', 2, 0, 0xFF, 0xFF}) + lines(133),
                       letterPaper(),
                       {132, 1}},
        PaginationCase{"PageLengthInChosenUnits",
                       bytes({ESC, '(', 'C', 2, 0, 0x84, 0x03}) + lines(16),
                       letterPaper(),
                       {15, 1}},
        PaginationCase{"PageFormatMargins",
                       bytes({ESC, '(', 'c', 4, 0, 60, 0, 0x58, 0x02}) + lines(19),
                       letterPaper(),
                       {9, 9, 1}},
        PaginationCase{
            "ResetRestoresTheFormLength", bytes({ESC, 'C', 10, ESC, '@'}) + lines(11), letterPaper(), {11}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    FormFeed, PaginationTest,
    testing::Values(PaginationCase{"EndsThePage", "A\fB", letterPaper(), {1, 1}},
                    PaginationCase{"EmptyPagesInBetweenAreFed", "A\f\fB", letterPaper(), {1, 0, 1}},
                    PaginationCase{"AtTheEndMakesNoEmptyPage", "A\f", letterPaper(), {1}},
                    PaginationCase{"AloneFeedsOneEmptyPage", "\f", letterPaper(), {0}},
                    PaginationCase{"NothingPrintedIsNoPage", "\r\n\n", letterPaper(), {}},
                    PaginationCase{"VerticalTabPastTheLastTabFeedsAPage",
                                   bytes({ESC, 'B', 2, 0}) + "A\v\vB",
                                   letterPaper(),
                                   {1, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(PageGeometry, LetterIsEightAndAHalfByElevenWithColumnZeroAQuarterInchIn) {
    const auto pages = interpret("A");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 8 * UnitsPerInch + UnitsPerInch / 2);
    EXPECT_EQ(pages[0].height, 11 * UnitsPerInch);
    EXPECT_EQ(pages[0].printLeft, UnitsPerInch / 4);
    // Glyph positions count from the paper's left edge, not from the start of the printable area,
    // so column zero is not x = 0.
    EXPECT_EQ(pages[0].glyphs[0].x, UnitsPerInch / 4);
}

TEST(PageGeometry, WideCarriageWrapsAfterOneHundredThirtySixColumns) {
    const auto pages = interpret(std::string(137, 'x'), {widePaper(), CharacterTable::Pc437});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(textGrid(pages[0]), (std::vector<std::string>{std::string(136, 'x'), "x"}));
}

TEST(PageGeometry, FormLengthSetsTheHeightOfContinuousPages) {
    const auto pages = interpret(bytes({ESC, 'C', 0, 12}) + "A");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].height, 12 * UnitsPerInch);
}

// The form length command changes the reported height only on continuous paper; a cut sheet stays
// as long as it physically is.
TEST(PageGeometry, CutSheetKeepsItsSize) {
    const auto pages = interpret(bytes({ESC, 'C', 0, 5}) + "A", {a4Paper(), CharacterTable::Pc437});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].height, a4Paper().formLength);
}

TEST(PaperByName, KnowsTheFourPapers) {
    EXPECT_EQ(paperByName("letter"), letterPaper());
    EXPECT_EQ(paperByName("12in"), twelveInchPaper());
    EXPECT_EQ(paperByName("a4"), a4Paper());
    EXPECT_EQ(paperByName("wide"), widePaper());
    EXPECT_EQ(paperByName("legal"), std::nullopt);
    EXPECT_FALSE(a4Paper().continuous);
}

TEST(Streaming, FeedingOneByteAtATimeGivesTheSamePages) {
    // Mixes commands, text and image data so that single-byte feeding cuts through each kind. The
    // literal is split before "e" because that letter is a hex digit and would be absorbed into
    // \xE1.
    const std::string stream = bytes({ESC, 'R', 2, ESC, '!', 5}) +
                               "Gr\x94\xE1"
                               "e\n" +
                               bytes({ESC, 'K', 2, 0, 0xFF, 0x81}) + bytes({ESC, '(', 'U', 1, 0, 10}) +
                               "A\fB";
    const auto whole = interpret(stream);
    std::vector<Page> pieces;
    EscpInterpreter interpreter({letterPaper(), CharacterTable::Pc437},
                                [&](const Page& page) { pieces.push_back(page); });
    for (const char byte : stream) {
        interpreter.feed(std::string_view(&byte, 1));
    }
    interpreter.finish();
    ASSERT_EQ(pieces.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(pieces[i].glyphs, whole[i].glyphs);
        EXPECT_EQ(pieces[i].dots, whole[i].dots);
    }
    EXPECT_EQ(interpreter.pagesDone(), 2);
}

TEST(Streaming, EachPageIsHandedOverBeforeTheNextIsPrinted) {
    std::vector<std::size_t> glyphsSeen;
    EscpInterpreter interpreter({}, [&](const Page& page) { glyphsSeen.push_back(page.glyphs.size()); });
    interpreter.feed("AB\f");
    EXPECT_EQ(glyphsSeen, std::vector<std::size_t>{2});
    interpreter.feed("C");
    // "C" sits on a page still open, so nothing is reported until finish.
    EXPECT_EQ(glyphsSeen.size(), 1u);
    interpreter.finish();
    EXPECT_EQ(glyphsSeen, (std::vector<std::size_t>{2, 1}));
}

} // namespace
} // namespace korvane::preview
