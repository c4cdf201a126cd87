#include "win32/message_pump.h"

#include "win32/window_keys.h"

namespace korvane::win32 {
namespace {

constexpr char AcceleratorsProperty[] = "KorvaneAccelerators";

bool translateAccelerators(HWND root, MSG& message) {
    const auto table = static_cast<HACCEL>(GetPropA(root, AcceleratorsProperty));
    return table && TranslateAcceleratorA(root, table, &message);
}

} // namespace

void setAccelerators(HWND window, HACCEL table) {
    if (table)
        SetPropA(window, AcceleratorsProperty, table);
    else
        RemovePropA(window, AcceleratorsProperty);
}

void dispatchMessage(MSG& message) {
    const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && (window_keys::handle(root, message) || translateAccelerators(root, message) ||
                 IsDialogMessageA(root, &message)))
        return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void processWaitingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            return;
        }
        dispatchMessage(message);
    }
}

int runMessageLoop() {
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) > 0)
        dispatchMessage(message);
    return got == 0 ? int(message.wParam) : 1;
}

} // namespace korvane::win32
