#pragma once

#include <windows.h>

namespace korvane::win32 {

// Hands one message to its window; Tab, the arrow keys, Enter and the accelerators move through
// the controls of the window it belongs to, as in a dialog.
void dispatchMessage(MSG& message);

// Gives a top-level window keys of its own, which work from any of its controls (before the dialog keys):
// the table's WM_COMMAND goes to the window. The table stays the caller's; nullptr takes it away.
void setAccelerators(HWND window, HACCEL table);

// Handles every waiting message, then returns. A quit request stays queued for the main loop.
void processWaitingMessages();

// Runs the program's message loop until a quit request; returns its exit code.
int runMessageLoop();

// Handles messages until done() is true or a quit request comes (which stays queued).
template <typename Done> void runModalLoop(Done done) {
    MSG message;
    while (!done()) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            PostQuitMessage(got == 0 ? int(message.wParam) : 1);
            return;
        }
        dispatchMessage(message);
    }
}

} // namespace korvane::win32
