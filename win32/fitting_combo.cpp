#include "win32/fitting_combo.h"

#include <string>

namespace korvane::win32::fitting_combo {
namespace {

// Pixels between the box's edges and its text, as a plain drop-down list leaves them.
constexpr int TextMargin = 2;

int widthOf(HDC dc, HFONT font, const std::string& text) {
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, previous);
    return size.cx;
}

} // namespace

void measure(MEASUREITEMSTRUCT& item, HWND like) {
    const LRESULT height = SendMessageA(like, CB_GETITEMHEIGHT, item.itemID == UINT(-1) ? WPARAM(-1) : 0, 0);
    if (height > 0)
        item.itemHeight = UINT(height);
}

HFONT fittingFont(HDC dc, HFONT font, const char* text, int width) {
    const int needed = widthOf(dc, font, text);
    if (needed <= width || width <= 0)
        return font;
    LOGFONTA shape{};
    GetObjectA(font, sizeof shape, &shape);
    TEXTMETRICA metrics{};
    const HGDIOBJ previous = SelectObject(dc, font);
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    // Narrower average characters, a pixel at a time: the first that fits narrows the text least.
    for (LONG average = metrics.tmAveCharWidth; average > 0; --average) {
        shape.lfWidth = average;
        const HFONT narrowed = CreateFontIndirectA(&shape);
        if (!narrowed)
            break;
        if (widthOf(dc, narrowed, text) <= width)
            return narrowed;
        DeleteObject(narrowed);
    }
    return font;
}

void draw(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != UINT(-1)) {
        const LRESULT length = SendMessageA(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
        std::string text(std::size_t(length > 0 ? length : 0) + 1, '\0');
        SendMessageA(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.find('\0'));
        RECT area = item.rcItem;
        area.left += TextMargin;
        area.right -= TextMargin;
        const auto listFont = reinterpret_cast<HFONT>(SendMessageA(item.hwndItem, WM_GETFONT, 0, 0));
        // Only the box narrows its text; the list is as wide as its widest entry.
        const int room = area.right - area.left;
        const bool box = (item.itemState & ODS_COMBOBOXEDIT) != 0;
        const HFONT font = box ? fittingFont(dc, listFont, text.c_str(), room) : listFont;
        const HGDIOBJ previous = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                     : selected ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_WINDOWTEXT));
        DrawTextA(dc, text.c_str(), int(text.size()), &area,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        SelectObject(dc, previous);
        if (font != listFont)
            DeleteObject(font);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(dc, &item.rcItem);
}

} // namespace korvane::win32::fitting_combo
