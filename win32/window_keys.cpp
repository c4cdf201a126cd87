#include "win32/window_keys.h"

#include <cctype>
#include <string>

namespace korvane::win32::window_keys {
namespace {

bool altHeld(const MSG& message) {
    return (message.lParam & (LPARAM(1) << 29)) != 0;
}

// The letter after a single '&' in a caption, upper-cased; 0 for none.
char mnemonicOf(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return char(std::toupper(static_cast<unsigned char>(caption[i + 1])));
        ++i;
    }
    return 0;
}

bool isPushButton(HWND window) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    return lstrcmpiA(name, "Button") == 0 &&
           (GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
}

std::string captionOf(HWND window) {
    std::string text(std::size_t(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(window, text.data(), int(text.size()))));
    return text;
}

HWND pushButtonFor(HWND root, char typed) {
    const char letter = char(std::toupper(static_cast<unsigned char>(typed)));
    for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && IsWindowEnabled(child) && isPushButton(child) &&
            mnemonicOf(captionOf(child)) == letter)
            return child;
    }
    return nullptr;
}

} // namespace

bool handle(HWND root, const MSG& message) {
    // A drop-down list swallows Alt+F4 under Wine when it has the focus.
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4 && altHeld(message)) {
        SendMessageA(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    // The dialog manager would move the focus onto the button, so a following Enter would press it
    // a second time.
    if (message.message == WM_SYSCHAR && altHeld(message)) {
        const HWND button = pushButtonFor(root, char(message.wParam));
        if (!button)
            return false;
        SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return true;
    }
    return false;
}

void pressFocusedButton(HWND root) {
    const HWND focus = GetFocus();
    if (focus && GetParent(focus) == root && isPushButton(focus))
        SendMessageA(focus, BM_CLICK, 0, 0);
}

} // namespace korvane::win32::window_keys
