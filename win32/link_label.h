#pragma once

#include <functional>
#include <string>
#include <windows.h>

namespace korvane::win32 {

// A label whose text marks links with "<link>" and "</link>", in the window's font (WM_SETFONT).
// Links are drawn blue and underlined, red while the mouse button is held on them, with the hand
// cursor over them. Releasing the button over the link that was pressed reports a click.
namespace link_label {

inline constexpr char ClassName[] = "TJvLinkLabel";

// linkNumber counts the text's links from 0; linkParam is the tag's parameter, empty for none.
using ClickHandler =
    std::function<void(int linkNumber, const std::string& linkText, const std::string& linkParam)>;

HWND create(HWND parent, int id, const std::string& markup, const RECT& bounds, ClickHandler onClick);

// The size the text needs in the label's font.
SIZE textSize(HWND label);

} // namespace link_label
} // namespace korvane::win32
