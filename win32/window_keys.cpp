#include "win32/window_keys.h"

namespace korvane::win32::window_keys {
namespace {

bool altHeld(const MSG& message) {
    return (message.lParam & (LPARAM(1) << 29)) != 0;
}

} // namespace

bool handle(HWND root, const MSG& message) {
    // A drop-down list swallows Alt+F4 under Wine when it has the focus.
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4 && altHeld(message)) {
        SendMessageA(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    return false;
}

} // namespace korvane::win32::window_keys
