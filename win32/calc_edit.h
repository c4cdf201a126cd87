#pragma once

#include "win32/design_scale.h"

#include <windows.h>

// The number field with a drop-down calculator: an edit control holding one value with two
// decimals. Without the focus it shows the value right-aligned with thousands separators, without them
// where they do not fit, and cut short with an ellipsis where even that does not fit; with the focus the
// plain value, empty for 0. Typed characters and pasted text that do not make a number
// are refused with a beep. The button at the right edge, or Alt+Down, drops down the calculator.
namespace korvane::win32::calc_edit {

// The button's width in design pixels.
inline constexpr int ButtonWidth = 21;
// The button's control id within the field.
inline constexpr int ButtonId = 1;

HWND create(HWND parent, int id, double value, const RECT& bounds, HFONT font, const DesignScale& scale);

// Reads the field's text afresh, thousands separators ignored; empty or unreadable text gives 0.
double value(HWND field);
void setValue(HWND field, double value);

// Drops down the calculator; its accepted result becomes the value.
void showCalculator(HWND field);

} // namespace korvane::win32::calc_edit
