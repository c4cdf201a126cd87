#include "win32/calc_edit.h"

#include "ui/number_field.h"
#include "win32/calculator_popup.h"
#include "win32/message_boxes.h"
#include "win32/speed_button.h"

#include <algorithm>
#include <commctrl.h>
#include <string>

namespace korvane::win32::calc_edit {
namespace {

constexpr UINT_PTR SubclassId = 1;

struct State {
    ui::NumberFormat format;
    HFONT font = nullptr;
    DesignScale scale{DesignScale::DesignLineHeight};
    HWND button = nullptr;
    double value = 0;    // the value as last read from the text
    std::string cutText; // what shows of a value cut short, which does not read back
};

// The field's state is also a window property, for the functions that get only the window.
constexpr char StateProperty[] = "KorvaneCalcEdit";

State* stateOf(HWND field) {
    return static_cast<State*>(GetPropA(field, StateProperty));
}

std::string localeInfo(LCTYPE type, const char* fallback) {
    char text[16] = {};
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text);
    return length > 1 ? std::string(text) : std::string(fallback);
}

ui::NumberFormat userNumberFormat() {
    return {localeInfo(LOCALE_SDECIMAL, "."), localeInfo(LOCALE_STHOUSAND, ",")};
}

std::string textOf(HWND field) {
    std::string text(std::size_t(GetWindowTextLengthA(field)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(field, text.data(), int(text.size()))));
    return text;
}

double readValue(HWND field, State& state) {
    const std::string text = textOf(field);
    if (!state.cutText.empty() && text == state.cutText)
        return state.value;
    state.value = ui::numberValue(text, state.format);
    return state.value;
}

// The ellipsis of the ANSI code page, where it has one.
std::string ansiEllipsis() {
    const wchar_t ellipsis = 0x2026;
    char text[8] = {};
    BOOL replaced = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, 0, &ellipsis, 1, text, sizeof text, nullptr, &replaced);
    return length > 0 && !replaced ? std::string(text, std::size_t(length)) : std::string("...");
}

// The width left for the text between the borders, the margins and the button.
int textWidth(HWND field) {
    RECT client;
    GetClientRect(field, &client);
    const DWORD margins = DWORD(SendMessageA(field, EM_GETMARGINS, 0, 0));
    return client.right - LOWORD(margins) - HIWORD(margins) - 1;
}

void showValue(HWND field, State& state, bool focused) {
    std::string text;
    state.cutText.clear();
    if (focused) {
        text = ui::editText(state.value, state.format);
    } else {
        const int width = textWidth(field);
        static const std::string ellipsis = ansiEllipsis();
        text = ui::displayText(
            state.value, state.format,
            [&](std::string_view candidate) {
                return textExtent(state.font, std::string(candidate).c_str()).cx <= width;
            },
            ellipsis);
        // Cut short, the value stays as the text would have given it.
        if (!ui::readsAsNumber(text, state.format)) {
            state.value = ui::numberValue(ui::editText(state.value, state.format), state.format);
            state.cutText = text;
        }
    }
    SetWindowTextA(field, text.c_str());
    // Without the focus the start of the value shows, should it not fit.
    SendMessageA(field, EM_SETSEL, 0, 0);
}

void beep() {
    MessageBeep(MB_OK);
}

void typeCharacter(HWND field, State& state, char typed) {
    const std::string text = textOf(field);
    DWORD start = 0, end = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    start = std::min<DWORD>(start, DWORD(text.size()));
    end = std::min<DWORD>(std::max(start, end), DWORD(text.size()));
    const auto accepted = ui::acceptTyped(std::string_view(text).substr(0, start), std::string(1, typed),
                                          std::string_view(text).substr(end), state.format);
    if (!accepted)
        return beep();
    SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(accepted->c_str()));
}

void placeButton(HWND field, State& state) {
    RECT client;
    GetClientRect(field, &client);
    const int width = state.scale(ButtonWidth);
    SetWindowPos(state.button, nullptr, client.right - width, 0, width, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(field, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, width));
}

LRESULT CALLBACK subclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR data);

LRESULT fieldMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam, State& state) {
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(field, message, wParam, lParam);
        // Esc restores the value here, rather than reaching the window.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_ESCAPE)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            SetWindowTextA(field, ui::editText(state.value, state.format).c_str());
            SendMessageA(field, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN) {
            showCalculator(field);
            return 0;
        }
        break;
    case WM_CHAR: {
        const auto typed = static_cast<unsigned char>(wParam);
        if (typed == 27)
            return 0;
        if (typed < 32 || typed == 127 || (GetWindowLongA(field, GWL_STYLE) & ES_READONLY))
            break;
        typeCharacter(field, state, char(typed));
        return 0;
    }
    case WM_PASTE: {
        const std::string before = textOf(field);
        const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        if (!ui::acceptsText(textOf(field), state.format)) {
            SetWindowTextA(field, before.c_str());
            SendMessageA(field, EM_SETSEL, 0, -1);
            beep();
        }
        return result;
    }
    case WM_SETFOCUS:
        readValue(field, state);
        showValue(field, state, true);
        break;
    case WM_KILLFOCUS: {
        readValue(field, state);
        const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        showValue(field, state, false);
        return result;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == ButtonId && HIWORD(wParam) == BN_CLICKED) {
            showCalculator(field);
            return 0;
        }
        break;
    case WM_PAINT: {
        // The edit control paints its whole client area, over the button too, and leaves the button's
        // own region valid: the button must draw itself again.
        const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        InvalidateRect(state.button, nullptr, FALSE);
        return result;
    }
    case WM_SIZE:
        placeButton(field, state);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(field, subclassProc, SubclassId);
        RemovePropA(field, StateProperty);
        delete &state;
        break;
    default:
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

LRESULT CALLBACK subclassProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR data) {
    LRESULT result = 0;
    runTrapped(
        [&] { result = fieldMessage(field, message, wParam, lParam, *reinterpret_cast<State*>(data)); });
    return result;
}

} // namespace

HWND create(HWND parent, int id, double value, const RECT& bounds, HFONT font, const DesignScale& scale) {
    const HWND field =
        CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | ES_RIGHT | ES_AUTOHSCROLL,
                        bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                        parent, reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    if (!field)
        return nullptr;
    auto* state = new State{userNumberFormat(), font, scale, nullptr, value, {}};
    SetPropA(field, StateProperty, state);
    SetWindowSubclass(field, subclassProc, SubclassId, reinterpret_cast<DWORD_PTR>(state));
    SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    state->button = speed_button::createDropDown(field, ButtonId, {0, 0, 0, 0});
    placeButton(field, *state);
    showValue(field, *state, false);
    return field;
}

double value(HWND field) {
    State* state = stateOf(field);
    return state ? readValue(field, *state) : 0;
}

void setValue(HWND field, double value) {
    if (State* state = stateOf(field)) {
        state->value = value;
        showValue(field, *state, GetFocus() == field);
    }
}

void showCalculator(HWND field) {
    State* state = stateOf(field);
    if (!state)
        return;
    const std::optional<double> result =
        calculator_popup::show(field, readValue(field, *state), state->font, state->scale);
    if (result)
        setValue(field, *result);
    SetFocus(field);
}

} // namespace korvane::win32::calc_edit
