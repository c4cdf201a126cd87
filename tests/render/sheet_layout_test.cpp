/*
 * Checks how a form page is placed on a sheet of paper. contentBox gives the extents of a page in
 * page units, and placeOnSheet turns them into a scale and an offset in points. The table test
 * maps the box back through the placement and checks that it lies on the sheet, centred across and
 * against the top edge. The single tests cover the offset and content outside the form.
 */
#include "preview/paper.h"
#include "preview/sheet_layout.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

using preview::ContentBox;
using preview::Page;
using preview::PaperSettings;
using preview::SheetSize;

constexpr double PointsPerUnit = 72.0 / preview::UnitsPerInch;

// An empty form page of the paper, as the interpreter ejects it.
Page formPage(const PaperSettings& paper) {
    // No glyphs or dots are added, so the box rests on the form's measures and the print width
    // alone.
    Page page;
    page.width = paper.width;
    page.height = paper.formLength;
    page.printLeft = paper.printLeft;
    return page;
}

struct LayoutCase {
    const char* name;
    PaperSettings paper;
    SheetSize sheet;
    // Never above 1 in the table: a smaller form is not enlarged to fill the sheet.
    double scale; // expected
};

void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.name;
}

class SheetLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SheetLayoutTest, FormPageFitsOneSheetAtFullSizeOrScaledDown) {
    const LayoutCase& layout = GetParam();
    const ContentBox box = preview::contentBox(formPage(layout.paper), layout.paper.printWidth);

    const preview::SheetPlacement placement = preview::placeOnSheet(box, layout.sheet);

    EXPECT_NEAR(placement.scale, layout.scale, 1e-3);
    // Page units become points, are scaled, and are then shifted by the placement, which is itself
    // in sheet points and not scaled.
    const double left = placement.x + box.left * PointsPerUnit * placement.scale;
    const double right = placement.x + box.right * PointsPerUnit * placement.scale;
    const double top = placement.y + box.top * PointsPerUnit * placement.scale;
    const double bottom = placement.y + box.bottom * PointsPerUnit * placement.scale;
    // The small tolerances allow for floating-point rounding at the edges.
    EXPECT_GE(left, -1e-9);
    EXPECT_LE(right, layout.sheet.width + 1e-9);
    EXPECT_NEAR(left, layout.sheet.width - right, 1e-6) << "centred across the sheet";
    EXPECT_NEAR(top, 0, 1e-9);
    EXPECT_LE(bottom, layout.sheet.height + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, SheetLayoutTest,
    ::testing::Values(
        LayoutCase{"LetterFormOnLetter", preview::letterPaper(), preview::letterSheet(), 1},
        LayoutCase{"LetterFormOnA4", preview::letterPaper(), preview::a4Sheet(), 1},
        LayoutCase{"A4FormOnLetter", preview::a4Paper(), preview::letterSheet(), 792 / (297 * 72 / 25.4)},
        LayoutCase{"WideFormOnA4", preview::widePaper(), preview::a4Sheet(), (210 / 25.4) / 13.6},
        LayoutCase{"WideFormOnLetter", preview::widePaper(), preview::letterSheet(), 8.5 / 13.6},
        LayoutCase{"TwelveInchFormOnLetter", preview::twelveInchPaper(), preview::letterSheet(), 11.0 / 12}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(SheetLayout, LetterFormOnLetterSheetLiesWhereThePaperWould) {
    const auto paper = preview::letterPaper();
    const auto placement =
        preview::placeOnSheet(preview::contentBox(formPage(paper), paper.printWidth), preview::letterSheet());
    // As the box is centred, x can be 0 only while the form's left and right margins are equal.
    EXPECT_NEAR(placement.x, 0, 1e-9);
    EXPECT_NEAR(placement.y, 0, 1e-9);
}

TEST(SheetLayout, OffsetMovesThePageInMillimetres) {
    const auto paper = preview::letterPaper();
    const ContentBox box = preview::contentBox(formPage(paper), paper.printWidth);
    const auto still = preview::placeOnSheet(box, preview::a4Sheet());
    // 25.4 mm is one inch, 72 points to the right; -12.7 mm is half an inch, 36 points up, since y
    // grows downwards.
    const auto moved = preview::placeOnSheet(box, preview::a4Sheet(), 25.4, -12.7);
    EXPECT_NEAR(moved.x - still.x, 72, 1e-9);
    EXPECT_NEAR(moved.y - still.y, -36, 1e-9);
    EXPECT_EQ(moved.scale, still.scale);
}

TEST(SheetLayout, PrintingBeyondTheFormWidensItsContent) {
    const auto paper = preview::letterPaper();
    Page page = formPage(paper);
    // The glyph starts where the print width and the form end, so its whole 72 by 120 units lie
    // outside. The dot lies beyond the other two edges, so each side of the box is moved by one of
    // them.
    page.glyphs.push_back({paper.printLeft + paper.printWidth, paper.formLength, 72, 120, U'X', 0});
    page.dots.push_back({-10, -20, 5});

    const ContentBox box = preview::contentBox(page, paper.printWidth);

    EXPECT_EQ(box.left, -10);
    EXPECT_EQ(box.top, -20);
    EXPECT_EQ(box.right, paper.printLeft + paper.printWidth + 72);
    EXPECT_EQ(box.bottom, paper.formLength + 120);
    EXPECT_LT(preview::placeOnSheet(box, preview::letterSheet()).scale, 1);
}

} // namespace
} // namespace korvane::test
