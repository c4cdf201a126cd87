#pragma once

#include <windows.h>

namespace korvane::win32 {

// A button with a 16 x 16 picture and no caption that never takes the keyboard focus. A click
// (press and release over it) sends WM_COMMAND with BN_CLICKED to the parent. A flat button shows
// its raised border only while the mouse is over it.
namespace speed_button {

inline constexpr char ClassName[] = "TSpeedButton";

// The icon stays the caller's; it must outlive the button.
HWND create(HWND parent, int id, HICON icon, bool flat, const RECT& bounds);
// The same button showing a drop-down arrow instead of a picture.
HWND createDropDown(HWND parent, int id, const RECT& bounds);

} // namespace speed_button
} // namespace korvane::win32
