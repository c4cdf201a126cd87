#include "win32/page_view.h"

#include "preview/cairo_handles.h"
#include "preview/page_font.h"
#include "preview/page_painter.h"
#include "win32/message_boxes.h"
#include "win32/window_class.h"

#include <algorithm>
#include <cairo-win32.h>
#include <cmath>
#include <stdexcept>

namespace korvane::win32::page_view {
namespace {

using preview::CairoContext;
using preview::CairoSurface;

// Pixels a click on a scroll bar's arrow moves.
constexpr int LineStep = 40;

struct State {
    CairoSurface picture; // a Win32 DIB surface: its DC is blitted onto the view
    SIZE size{};
    POINT scrolled{};
};

State* stateOf(HWND view) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(view, GWLP_USERDATA));
}

CairoSurface drawPage(const preview::Page& page, double pixelsPerInch, SIZE size) {
    CairoSurface surface(cairo_win32_surface_create_with_dib(CAIRO_FORMAT_RGB24, size.cx, size.cy));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("The page cannot be drawn: ") +
                                 cairo_status_to_string(cairo_surface_status(surface.get())));
    const CairoContext context(cairo_create(surface.get()));
    cairo_set_source_rgb(context.get(), 1, 1, 1);
    cairo_paint(context.get());
    cairo_scale(context.get(), pixelsPerInch / 72, pixelsPerInch / 72);
    preview::PagePainter(preview::PageFont::standard()).paint(context.get(), page);
    cairo_surface_flush(surface.get());
    return surface;
}

// The scroll bars show the part of the page in view; a page that fits needs none.
void updateScrollBars(HWND view, State& state) {
    RECT client;
    GetClientRect(view, &client);
    const auto update = [&](int bar, LONG total, LONG shown, LONG& position) {
        position = std::clamp<LONG>(position, 0, std::max<LONG>(total - shown, 0));
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = std::max<LONG>(total - 1, 0);
        info.nPage = UINT(std::max<LONG>(shown, 0));
        info.nPos = int(position);
        SetScrollInfo(view, bar, &info, TRUE);
    };
    update(SB_HORZ, state.size.cx, client.right, state.scrolled.x);
    update(SB_VERT, state.size.cy, client.bottom, state.scrolled.y);
}

void scroll(HWND view, State& state, int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(view, bar, &info);
    LONG& position = bar == SB_HORZ ? state.scrolled.x : state.scrolled.y;
    switch (request) {
    case SB_LINEUP:
        position -= LineStep;
        break;
    case SB_LINEDOWN:
        position += LineStep;
        break;
    case SB_PAGEUP:
        position -= LONG(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += LONG(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    updateScrollBars(view, state);
    InvalidateRect(view, nullptr, FALSE);
}

void paint(HWND view, const State& state) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(view, &paint);
    RECT client;
    GetClientRect(view, &client);
    if (state.picture) {
        // Centred where it fits, scrolled where it does not.
        const int left =
            state.size.cx < client.right ? (client.right - state.size.cx) / 2 : -state.scrolled.x;
        const int top =
            state.size.cy < client.bottom ? (client.bottom - state.size.cy) / 2 : -state.scrolled.y;
        BitBlt(dc, left, top, state.size.cx, state.size.cy, cairo_win32_surface_get_dc(state.picture.get()),
               0, 0, SRCCOPY);
        ExcludeClipRect(dc, left, top, left + state.size.cx, top + state.size.cy);
    }
    FillRect(dc, &client, GetSysColorBrush(COLOR_APPWORKSPACE));
    EndPaint(view, &paint);
}

LRESULT CALLBACK windowProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = stateOf(view);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new State));
        break;
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrA(view, GWLP_USERDATA, 0);
        break;
    case WM_PAINT:
        if (state) {
            paint(view, *state);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_SIZE:
        if (state) {
            updateScrollBars(view, *state);
            InvalidateRect(view, nullptr, FALSE);
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (state)
            runTrapped(
                [&] { scroll(view, *state, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam)); });
        return 0;
    case WM_MOUSEWHEEL:
        if (state) {
            const WORD request = GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN;
            runTrapped([&] { scroll(view, *state, SB_VERT, request); });
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(view, message, wParam, lParam);
}

} // namespace

HWND create(HWND parent, int id) {
    if (!registerWindowClass({ClassName, windowProc}))
        throw std::runtime_error("The page view's class cannot be registered");
    const HWND view = CreateWindowExA(
        WS_EX_CLIENTEDGE, ClassName, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    if (!view)
        throw std::runtime_error("The page view cannot be created");
    return view;
}

void show(HWND view, const preview::Page* page, double pixelsPerInch) {
    State& state = *stateOf(view);
    if (!page) {
        state.picture.reset();
        state.size = {};
    } else {
        const double pixelsPerUnit = pixelsPerInch / preview::UnitsPerInch;
        const SIZE size{std::max(1L, std::lround(page->width * pixelsPerUnit)),
                        std::max(1L, std::lround(page->height * pixelsPerUnit))};
        state.picture = drawPage(*page, pixelsPerInch, size);
        state.size = size;
    }
    state.scrolled = {};
    updateScrollBars(view, state);
    InvalidateRect(view, nullptr, FALSE);
}

SIZE pictureSize(HWND view) {
    return stateOf(view)->size;
}

} // namespace korvane::win32::page_view
