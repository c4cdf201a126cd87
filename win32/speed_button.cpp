#include "win32/speed_button.h"

#include "window_class.h"

namespace korvane::win32::speed_button {
namespace {

struct State {
    HICON icon = nullptr;
    bool flat = false;
    bool dropDown = false; // draws a drop-down arrow instead of the icon
    bool hot = false;      // the mouse is over the button
    bool pressed = false;  // the left button went down on it and is still held
};

State* stateOf(HWND window) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

bool contains(HWND window, LPARAM point) {
    RECT client;
    GetClientRect(window, &client);
    const POINT where{short(LOWORD(point)), short(HIWORD(point))};
    return PtInRect(&client, where);
}

void paint(HWND window, const State& state) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    const bool sunken = state.pressed && state.hot;
    if (state.dropDown) {
        DrawFrameControl(dc, &client, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (sunken ? DFCS_PUSHED | DFCS_FLAT : 0));
        EndPaint(window, &paint);
        return;
    }
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (!state.flat || state.hot || state.pressed)
        DrawEdge(dc, &client, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int offset = sunken ? 1 : 0;
    const int left = (client.right - 16) / 2 + offset;
    const int top = (client.bottom - 16) / 2 + offset;
    DrawIconEx(dc, left, top, state.icon, 16, 16, 0, nullptr, DI_NORMAL);
    EndPaint(window, &paint);
}

void setHot(HWND window, State& state, bool hot) {
    if (state.hot == hot)
        return;
    state.hot = hot;
    if (hot) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
    }
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = stateOf(window);
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* initial = static_cast<const State*>(create->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new State(*initial)));
        break;
    }
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    case WM_PAINT:
        paint(window, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        setHot(window, *state, contains(window, lParam));
        return 0;
    case WM_MOUSELEAVE:
        if (!state->pressed)
            setHot(window, *state, false);
        return 0;
    case WM_LBUTTONDOWN:
        state->pressed = true;
        SetCapture(window);
        setHot(window, *state, true);
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        if (!state->pressed)
            return 0;
        const bool inside = contains(window, lParam);
        state->pressed = false;
        ReleaseCapture();
        setHot(window, *state, inside);
        InvalidateRect(window, nullptr, TRUE);
        if (inside)
            SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                         reinterpret_cast<LPARAM>(window));
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (state->pressed && reinterpret_cast<HWND>(lParam) != window) {
            state->pressed = false;
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerClass() {
    registerWindowClass({ClassName, windowProc});
}

HWND createWith(HWND parent, int id, const State& initial, const RECT& bounds) {
    registerClass();
    return CreateWindowExA(0, ClassName, "", WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                           reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr),
                           const_cast<State*>(&initial));
}

} // namespace

HWND create(HWND parent, int id, HICON icon, bool flat, const RECT& bounds) {
    State initial;
    initial.icon = icon;
    initial.flat = flat;
    return createWith(parent, id, initial, bounds);
}

HWND createDropDown(HWND parent, int id, const RECT& bounds) {
    State initial;
    initial.dropDown = true;
    return createWith(parent, id, initial, bounds);
}

} // namespace korvane::win32::speed_button
