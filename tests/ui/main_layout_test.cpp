/*
 * Checks the geometry of the main window without opening one. The first test covers scaling the
 * design to another font height; the others cover keepLabelGaps, which moves controls to the right
 * when a label has grown too wide for the space before them. The tests compare rectangles, partly
 * through the Controls table of member pointers.
 */
#include "ui/main_layout.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace korvane::ui {
namespace {

TEST(MainLayout, ScalesEveryControlByTheFontsLineHeight) {
    const MainLayout design;
    const MainLayout large = scaled(design, 1.5);
    EXPECT_EQ(large.cmbPrinters, (Rect{216, 24, 338, 32})); // 144 16 225 21, 225 * 1.5 rounded
    EXPECT_EQ(large.pb, (Rect{99, 324, 587, 14}));
    std::set<std::string> names;
    for (const MainLayout::Control& control : MainLayout::Controls) {
        // A set drops duplicates, so the size check at the end fails if two controls share a name.
        names.insert(control.name);
        EXPECT_EQ(scaled(design, 1.0).*control.rect, design.*control.rect) << control.name;
    }
    EXPECT_EQ(names.size(), MainLayout::Controls.size());
}

TEST(KeepLabelGaps, LeavesTheDesignAloneWhenTheLabelsFit) {
    MainLayout layout;
    keepLabelGaps(layout, MainLayout::LabelGap);
    for (const MainLayout::Control& control : MainLayout::Controls)
        EXPECT_EQ(layout.*control.rect, MainLayout().*control.rect) << control.name;
}

TEST(KeepLabelGaps, MovesTheDropDownColumnForAWideLabelKeepingRightEdges) {
    MainLayout layout;
    // Label1 starts at 81, so it now ends at 81 + 62 = 143, and the gap of 8 puts the column at
    // 151.
    layout.Label1.width = 62; // "Print mode:" runs to 143 in a wide font
    keepLabelGaps(layout, 8);
    EXPECT_EQ(layout.cmbModes, (Rect{151, 72, 106, 21}));
    // The right edge stays at 144 + 225 = 369, so the width shrinks to 369 - 151 = 218.
    EXPECT_EQ(layout.cmbPrinters, (Rect{151, 16, 218, 21})); // the column stays aligned
    EXPECT_EQ(layout.Label1, (Rect{81, 76, 62, 13}));        // labels keep their place
    EXPECT_EQ(layout.edtPage1, MainLayout().edtPage1);
}

TEST(KeepLabelGaps, EveryLabelKeepsItsGap) {
    MainLayout layout = scaled(MainLayout(), 2.0);
    // Twice as wide as designed, in a font twice as high.
    for (Rect* label : {&layout.Label1, &layout.Label2, &layout.Label3, &layout.Label4, &layout.Label5})
        label->width *= 2;
    const int gap = scaled(MainLayout::LabelGap, 2.0);
    // Copied after the labels were widened, so later differences come from keepLabelGaps alone.
    const MainLayout before = layout;
    keepLabelGaps(layout, gap);
    // The first pair spells out its type so that the plain brace lists after it can take the same
    // one.
    for (auto [label, control] : {std::pair{layout.Label3, layout.cmbPrinters},
                                  {layout.Label1, layout.cmbModes},
                                  {layout.Label2, layout.edtPage1},
                                  {layout.Label4, layout.edtFileName},
                                  {layout.Label5, layout.lblPage}})
        EXPECT_GE(control.left - label.right(), gap);
    EXPECT_EQ(layout.edtPage2.left, layout.edtPage1.left);
    EXPECT_EQ(layout.edtPage2.right(), before.edtPage2.right());
    EXPECT_EQ(layout.edtFileName.right(), before.edtFileName.right());
    // This label keeps its width when it moves, unlike the edit fields, which give up width to
    // keep their right edge.
    EXPECT_EQ(layout.lblPage.width, before.lblPage.width);
}

} // namespace
} // namespace korvane::ui
