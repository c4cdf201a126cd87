#pragma once

#include "ui/main_presenter.h"

#include <optional>
#include <windows.h>

// The printer list's menu as Win32 menus: a popup on the list, reached by a right click, the menu key
// or Shift+F10, and the same items at the foot of the window's system menu. What the items are, which
// is ticked and what a choice does is the presenter's (MainPresenter::printerMenu, printerMenuClick).
namespace korvane::win32::printer_menu {

// Makes the list open the popup and hand the chosen item to presenter, which must outlive the list.
void attach(HWND printers, ui::MainPresenter& presenter);

// Appends the items to window's system menu, below a separator.
void addToSystemMenu(HWND window, const std::vector<ui::PrinterMenuItem>& items);
// Brings the system menu's items up to date: called as it drops down (WM_INITMENUPOPUP).
void updateSystemMenu(HWND window, const std::vector<ui::PrinterMenuItem>& items);
// The item a WM_SYSCOMMAND chose; nothing for the system's own commands.
std::optional<ui::PrinterCommand> systemCommand(WPARAM wParam);

} // namespace korvane::win32::printer_menu
