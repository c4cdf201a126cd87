#include "win32/calculator_popup.h"

#include "ui/calculator.h"
#include "win32/message_boxes.h"
#include "win32/message_pump.h"
#include "window_class.h"

#include <array>
#include <string>

namespace korvane::win32::calculator_popup {
namespace {

constexpr int DisplayId = 900;
constexpr int KeyIdBase = 1000; // a key's button: KeyIdBase + the key's character

// The keys in rows of four; 'K' is OK, two columns wide.
constexpr std::array<char, 19> Keys{'C', '<', '/', '*', '7', '8', '9', '-', '4', '5',
                                    '6', '+', '1', '2', '3', '=', '0', '.', 'K'};

struct State {
    ui::Calculator calculator;
    HWND display = nullptr;
    bool done = false;
    bool accepted = false;
};

State* stateOf(HWND window) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void close(HWND window, State& state, bool accept) {
    if (state.done)
        return;
    state.done = true;
    state.accepted = accept;
    ShowWindow(window, SW_HIDE);
}

void press(HWND window, State& state, char key) {
    if (key == 'K') {
        if (state.calculator.finish())
            return close(window, state, true);
        MessageBeep(MB_OK);
    } else if (!state.calculator.press(key)) {
        MessageBeep(MB_OK);
    }
    SetWindowTextA(state.display, state.calculator.display().c_str());
}

LRESULT popupMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = stateOf(window);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= KeyIdBase) {
            press(window, *state, char(LOWORD(wParam) - KeyIdBase));
            if (!state->done)
                SetFocus(window); // the keys are typed on the popup, not on a button
        }
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            press(window, *state, 'K');
            return 0;
        case VK_ESCAPE:
            close(window, *state, false);
            return 0;
        case VK_BACK:
            press(window, *state, '<');
            return 0;
        case VK_DELETE:
            press(window, *state, 'C');
            return 0;
        default:
            break;
        }
        break;
    case WM_CHAR: {
        const char key = char(wParam);
        if (std::string_view("0123456789+-*/=.").find(key) != std::string_view::npos)
            press(window, *state, key);
        else if (key == ',')
            press(window, *state, '.');
        return 0;
    }
    case WM_ACTIVATE:
        // A click elsewhere closes the drop-down without taking its result.
        if (LOWORD(wParam) == WA_INACTIVE)
            close(window, *state, false);
        return 0;
    case WM_CLOSE:
        close(window, *state, false);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    runTrapped([&] { result = popupMessage(window, message, wParam, lParam); });
    return result;
}

void registerClass() {
    registerWindowClass({ClassName, windowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
}

HWND createChild(HWND parent, const char* className, const char* text, DWORD style, int id, RECT bounds,
                 HFONT font) {
    const HWND child =
        CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                        reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

} // namespace

std::optional<double> show(HWND field, double start, HFONT font, const DesignScale& scale) {
    registerClass();
    State state{ui::Calculator(start)};
    const int margin = scale(4), gap = scale(2), keyWidth = scale(28), keyHeight = scale(24);
    const int clientWidth = 2 * margin + 4 * keyWidth + 3 * gap;
    const int rows = 1 + int(Keys.size() + 3) / 4;
    const int clientHeight = 2 * margin + rows * keyHeight + (rows - 1) * gap;

    RECT fieldRect;
    GetWindowRect(field, &fieldRect);
    RECT frame{0, 0, clientWidth, clientHeight};
    const DWORD style = WS_POPUP | WS_BORDER;
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOOLWINDOW);
    const HWND popup =
        CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ClassName, "", style, fieldRect.left,
                        fieldRect.bottom, frame.right - frame.left, frame.bottom - frame.top,
                        GetAncestor(field, GA_ROOT), nullptr, GetModuleHandleA(nullptr), &state);
    if (!popup)
        return std::nullopt;

    state.display = createChild(popup, "STATIC", state.calculator.display().c_str(), SS_RIGHT | SS_SUNKEN,
                                DisplayId, {margin, margin, clientWidth - margin, margin + keyHeight}, font);
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const int row = 1 + int(i) / 4, column = int(i) % 4;
        const int left = margin + column * (keyWidth + gap), top = margin + row * (keyHeight + gap);
        const int width = Keys[i] == 'K' ? 2 * keyWidth + gap : keyWidth;
        const char text[2] = {Keys[i], 0};
        createChild(popup, "BUTTON", Keys[i] == 'K' ? "OK" : text, BS_PUSHBUTTON, KeyIdBase + Keys[i],
                    {left, top, left + width, top + keyHeight}, font);
    }
    ShowWindow(popup, SW_SHOW);
    SetFocus(popup);
    runModalLoop([&state] { return state.done; });
    DestroyWindow(popup);
    if (state.accepted)
        return state.calculator.result();
    return std::nullopt;
}

} // namespace korvane::win32::calculator_popup
