#pragma once

#include <array>

namespace korvane::ui {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; } // the first pixel past the rectangle
    bool operator==(const Rect&) const = default;
};

// Where the main window's controls go. The design is for a font whose line is 13 pixels high; a
// window scales every position and size by its font's line height over that.
struct MainLayout {
    static constexpr int ClientWidth = 515;
    static constexpr int ClientHeight = 341;
    static constexpr int DesignLineHeight = 13;
    // The least gap between a label and its control, in design pixels.
    static constexpr int LabelGap = 8;

    Rect Label3{81, 20, 33, 13};
    Rect cmbPrinters{144, 16, 225, 21};
    Rect JvLinkLabel2{408, 20, 38, 13};
    Rect Label1{81, 76, 53, 13};
    Rect cmbModes{144, 72, 113, 21};
    Rect Label2{319, 76, 52, 13};
    Rect edtPage1{389, 72, 57, 21};
    Rect chkFeed{81, 112, 248, 17};
    Rect edtPage2{389, 110, 57, 21};
    Rect chkAnsiOem{81, 147, 249, 17};
    Rect Label4{8, 181, 19, 13};
    Rect edtFileName{48, 177, 417, 21};
    Rect btnFile{472, 175, 33, 24};
    Rect pb{66, 216, 391, 9};
    Rect Label5{222, 244, 25, 13};
    Rect lblPage{278, 244, 6, 13};
    Rect btnHelp{27, 276, 34, 32};
    Rect btnPrint{152, 276, 97, 33};
    Rect btnClose{272, 276, 97, 33};

    struct Control {
        const char* name;
        Rect MainLayout::*rect;
    };
    // Every control above with its name, in the order of the table.
    static const std::array<Control, 19> Controls;
};

// A design length on a window whose scale is its font's line height over the design's.
int scaled(int designPixels, double scale);
Rect scaled(const Rect& design, double scale);
MainLayout scaled(const MainLayout& design, double scale);

// Once the labels carry the widths of their texts in the window's font, moves each control that a
// label would run into to the right, so that every label keeps `gap` pixels before its control. The
// controls of one column (the two drop-down lists, the two number fields) move together and keep their
// right edges; lblPage keeps its width.
void keepLabelGaps(MainLayout& layout, int gap);

} // namespace korvane::ui
