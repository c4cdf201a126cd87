#pragma once

#include <windows.h>

namespace korvane::win32 {

// What differs between this program's window classes; each takes the arrow cursor.
struct WindowClass {
    const char* name;
    WNDPROC windowProc;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
};

// Registers the class on first use of its name; false when the system refuses it.
bool registerWindowClass(const WindowClass& windowClass);

// The answer to WM_CTLCOLORSTATIC for a control on the window's button face: its text in the
// system colour textColour (a COLOR_ index) on the face; wParam is the message's.
LRESULT staticOnButtonFace(WPARAM wParam, int textColour = COLOR_WINDOWTEXT);

} // namespace korvane::win32
