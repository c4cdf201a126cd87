#include "win32/link_label.h"

#include "ui/link_markup.h"
#include "win32/gdi_object.h"
#include "win32/message_boxes.h"
#include "window_class.h"

#include <algorithm>
#include <vector>

namespace korvane::win32::link_label {
namespace {

constexpr COLORREF LinkColour = RGB(0, 0, 255);
constexpr COLORREF PressedLinkColour = RGB(255, 0, 0);

struct Placed {
    std::string text;
    int link;
    RECT rect;
};

struct State {
    ui::LinkMarkup markup;
    ClickHandler onClick;
    HFONT font = nullptr;
    Font linkFont; // the font underlined
    std::vector<Placed> placed;
    int pressedLink = -1;
};

struct CreateParams {
    const std::string& markup;
    ClickHandler& onClick;
};

State* stateOf(HWND window) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

HFONT fontFor(const State& state, int link) {
    if (link >= 0 && state.linkFont)
        return state.linkFont.get();
    return state.font ? state.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Places every run from the top left corner, one text line per markup line.
void layout(HWND window, State& state) {
    state.placed.clear();
    const HDC dc = GetDC(window);
    int top = 0;
    for (const auto& line : state.markup.lines) {
        int left = 0;
        int height = 0;
        for (const auto& run : line) {
            const HGDIOBJ previous = SelectObject(dc, fontFor(state, run.link));
            SIZE size{};
            GetTextExtentPoint32A(dc, run.text.data(), int(run.text.size()), &size);
            SelectObject(dc, previous);
            state.placed.push_back({run.text, run.link, {left, top, left + size.cx, top + size.cy}});
            left += size.cx;
            height = std::max<int>(height, size.cy);
        }
        if (line.empty()) {
            const HGDIOBJ previous = SelectObject(dc, fontFor(state, -1));
            TEXTMETRICA metrics{};
            GetTextMetricsA(dc, &metrics);
            SelectObject(dc, previous);
            height = metrics.tmHeight;
        }
        top += height;
    }
    ReleaseDC(window, dc);
}

void setFont(HWND window, State& state, HFONT font) {
    state.font = font;
    LOGFONTA description{};
    GetObjectA(fontFor(state, -1), sizeof description, &description);
    description.lfUnderline = TRUE;
    state.linkFont.reset(CreateFontIndirectA(&description));
    layout(window, state);
    InvalidateRect(window, nullptr, TRUE);
}

int linkAt(const State& state, LPARAM point) {
    const POINT where{short(LOWORD(point)), short(HIWORD(point))};
    for (const auto& run : state.placed) {
        if (run.link >= 0 && PtInRect(&run.rect, where))
            return run.link;
    }
    return -1;
}

void paint(HWND window, const State& state) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    // The parent chooses the background, as for a static control.
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(window), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(window)));
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    for (const auto& run : state.placed) {
        const HGDIOBJ previous = SelectObject(dc, fontFor(state, run.link));
        COLORREF colour = GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (run.link >= 0)
            colour = run.link == state.pressedLink ? PressedLinkColour : LinkColour;
        SetTextColor(dc, colour);
        TextOutA(dc, run.rect.left, run.rect.top, run.text.data(), int(run.text.size()));
        SelectObject(dc, previous);
    }
    EndPaint(window, &paint);
}

void release(HWND window, State& state, LPARAM point) {
    const int pressed = state.pressedLink;
    state.pressedLink = -1;
    if (GetCapture() == window)
        ReleaseCapture();
    InvalidateRect(window, nullptr, TRUE);
    if (pressed >= 0 && linkAt(state, point) == pressed && state.onClick) {
        // The handler may run a modal box; a copy keeps it alive if the label goes meanwhile.
        const ClickHandler onClick = state.onClick;
        const ui::LinkMarkup::Link link = state.markup.links[std::size_t(pressed)];
        runTrapped([&] { onClick(pressed, link.text, link.param); });
    }
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = stateOf(window);
    switch (message) {
    case WM_NCCREATE: {
        const auto* params =
            static_cast<CreateParams*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        auto* created = new State;
        created->markup = ui::parseLinkMarkup(params->markup);
        created->onClick = params->onClick;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        setFont(window, *created, nullptr);
        break;
    }
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    case WM_SETFONT:
        setFont(window, *state, reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_PAINT:
        paint(window, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            POINT where;
            GetCursorPos(&where);
            ScreenToClient(window, &where);
            if (linkAt(*state, MAKELPARAM(where.x, where.y)) >= 0) {
                SetCursor(LoadCursorA(nullptr, IDC_HAND));
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN:
        state->pressedLink = linkAt(*state, lParam);
        if (state->pressedLink >= 0) {
            SetCapture(window);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_LBUTTONUP:
        release(window, *state, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        if (state->pressedLink >= 0 && reinterpret_cast<HWND>(lParam) != window) {
            state->pressedLink = -1;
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

} // namespace

HWND create(HWND parent, int id, const std::string& markup, const RECT& bounds, ClickHandler onClick) {
    registerClass();
    CreateParams params{markup, onClick};
    // The markup is also the window's text, as a label's caption.
    return CreateWindowExA(0, ClassName, markup.c_str(), WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                           reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), &params);
}

SIZE textSize(HWND label) {
    SIZE size{};
    if (const State* state = stateOf(label)) {
        for (const auto& run : state->placed) {
            size.cx = std::max<LONG>(size.cx, run.rect.right);
            size.cy = std::max<LONG>(size.cy, run.rect.bottom);
        }
    }
    return size;
}

} // namespace korvane::win32::link_label
