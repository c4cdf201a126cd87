#include "window_class.h"

namespace korvane::win32 {

bool registerWindowClass(const WindowClass& windowClass) {
    WNDCLASSEXA registration{};
    registration.cbSize = sizeof registration;
    registration.lpfnWndProc = windowClass.windowProc;
    registration.hInstance = GetModuleHandleA(nullptr);
    registration.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    registration.hbrBackground = windowClass.background;
    registration.hIcon = windowClass.icon;
    registration.hIconSm = windowClass.smallIcon;
    registration.lpszClassName = windowClass.name;
    // A class stays registered for the process, so later windows of it need nothing more.
    return RegisterClassExA(&registration) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LRESULT staticOnButtonFace(WPARAM wParam, int textColour) {
    const auto dc = reinterpret_cast<HDC>(wParam);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(textColour));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

} // namespace korvane::win32
