#include "ui/main_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace korvane::ui {

namespace {

// Moves a column of controls to start at least `left`, keeping their right edges.
void startColumnAt(int left, std::initializer_list<Rect*> column) {
    for (Rect* control : column) {
        if (control->left >= left)
            continue;
        control->width -= left - control->left;
        control->left = left;
    }
}

} // namespace

#define KORVANE_CONTROL(name)                                                                                \
    MainLayout::Control {                                                                                    \
#name, &MainLayout::name                                                                             \
    }
const std::array<MainLayout::Control, 19> MainLayout::Controls = {
    KORVANE_CONTROL(Label3),     KORVANE_CONTROL(cmbPrinters), KORVANE_CONTROL(JvLinkLabel2),
    KORVANE_CONTROL(Label1),     KORVANE_CONTROL(cmbModes),    KORVANE_CONTROL(Label2),
    KORVANE_CONTROL(edtPage1),   KORVANE_CONTROL(chkFeed),     KORVANE_CONTROL(edtPage2),
    KORVANE_CONTROL(chkAnsiOem), KORVANE_CONTROL(Label4),      KORVANE_CONTROL(edtFileName),
    KORVANE_CONTROL(btnFile),    KORVANE_CONTROL(pb),          KORVANE_CONTROL(Label5),
    KORVANE_CONTROL(lblPage),    KORVANE_CONTROL(btnHelp),     KORVANE_CONTROL(btnPrint),
    KORVANE_CONTROL(btnClose)};
#undef KORVANE_CONTROL

int scaled(int designPixels, double scale) {
    return int(std::lround(designPixels * scale));
}

Rect scaled(const Rect& design, double scale) {
    return {scaled(design.left, scale), scaled(design.top, scale), scaled(design.width, scale),
            scaled(design.height, scale)};
}

MainLayout scaled(const MainLayout& design, double scale) {
    MainLayout layout;
    for (const MainLayout::Control& control : MainLayout::Controls)
        layout.*control.rect = scaled(design.*control.rect, scale);
    return layout;
}

void keepLabelGaps(MainLayout& layout, int gap) {
    startColumnAt(std::max(layout.Label3.right(), layout.Label1.right()) + gap,
                  {&layout.cmbPrinters, &layout.cmbModes});
    startColumnAt(layout.Label2.right() + gap, {&layout.edtPage1, &layout.edtPage2});
    startColumnAt(layout.Label4.right() + gap, {&layout.edtFileName});
    layout.lblPage.left = std::max(layout.lblPage.left, layout.Label5.right() + gap);
}

} // namespace korvane::ui
