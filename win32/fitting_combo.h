#pragma once

#include <windows.h>

// A drop-down list whose box shows the chosen entry whole: an entry wider than the box is drawn there in
// the list's font narrowed to fit, where a plain box would cut it off. The list itself draws its entries
// as usual. Made owner-drawn with Style; its parent hands it WM_MEASUREITEM and WM_DRAWITEM.
namespace korvane::win32::fitting_combo {

inline constexpr DWORD Style = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

// Entries and box as high as a plain drop-down list's with the same font (like, another such list).
void measure(MEASUREITEMSTRUCT& item, HWND like);
void draw(const DRAWITEMSTRUCT& item);

// The font the box draws text in within width pixels: font itself where the text fits, else the same
// face narrowed until it does. The caller deletes a font that is not font.
HFONT fittingFont(HDC dc, HFONT font, const char* text, int width);

} // namespace korvane::win32::fitting_combo
