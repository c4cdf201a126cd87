#pragma once

#include <windows.h>

// Keys of a whole window that the dialog manager and the common controls do not handle as a user
// expects, taken before either sees them.
namespace korvane::win32::window_keys {

// Alt+F4 closes the top-level window `root` from any of its controls; Alt and a push button's
// underlined letter press that button and leave the focus where it was. True when message was one
// of these and has been handled.
bool handle(HWND root, const MSG& message);

// Enter, as the dialog keys report it (IDOK): presses the push button of root that has the focus, and no
// other.
void pressFocusedButton(HWND root);

} // namespace korvane::win32::window_keys
