#pragma once

#include "preview/page.h"

#include <windows.h>

// The preview's page: one page drawn by the renderer's painter onto a cairo Win32 surface, white paper
// on a dark ground, centred while it is smaller than the view and scrolled by the scroll bars and the
// mouse wheel where it is larger.
namespace korvane::win32::page_view {

inline constexpr char ClassName[] = "TKorvanePage";

HWND create(HWND parent, int id);
// Shows page at pixelsPerInch screen pixels to the paper's inch, from its top left corner; none for
// nullptr. The page must stay until the next call. Throws when the page cannot be drawn.
void show(HWND view, const preview::Page* page, double pixelsPerInch);
// The page's size on the screen; 0 x 0 when none is shown.
SIZE pictureSize(HWND view);

} // namespace korvane::win32::page_view
