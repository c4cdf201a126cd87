#include "win32/printer_menu.h"

#include "win32/message_boxes.h"

#include <commctrl.h>

namespace korvane::win32::printer_menu {
namespace {

constexpr UINT_PTR SubclassId = 1;
// Item ids, the same in both menus. The system keeps the low four bits of a system command for itself.
constexpr UINT FirstId = 0x0100;
constexpr UINT IdStep = 0x10;
constexpr int CommandCount = int(ui::PrinterCommand::PrintOffset) + 1;

UINT idOf(ui::PrinterCommand command) {
    return FirstId + IdStep * UINT(command);
}

UINT stateOf(const ui::PrinterMenuItem& item) {
    return (item.enabled ? MFS_ENABLED : MFS_DISABLED) | (item.ticked ? MFS_CHECKED : MFS_UNCHECKED);
}

void appendItems(HMENU menu, const std::vector<ui::PrinterMenuItem>& items) {
    for (const ui::PrinterMenuItem& item : items) {
        if (item.separatorBefore)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        // One of a group shows its tick as a radio dot.
        info.fType = item.choice ? MFT_RADIOCHECK : MFT_STRING;
        info.fState = stateOf(item);
        info.wID = idOf(item.command);
        info.dwTypeData = const_cast<char*>(item.text);
        InsertMenuItemA(menu, UINT(GetMenuItemCount(menu)), TRUE, &info);
    }
}

std::optional<ui::PrinterCommand> commandOf(UINT_PTR id) {
    if (id < FirstId || (id - FirstId) % IdStep != 0 || int((id - FirstId) / IdStep) >= CommandCount)
        return std::nullopt;
    return ui::PrinterCommand((id - FirstId) / IdStep);
}

void popUp(HWND printers, ui::MainPresenter& presenter, POINT at) {
    const HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    appendItems(menu, presenter.printerMenu());
    const auto chosen =
        UINT_PTR(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x,
                                at.y, 0, GetAncestor(printers, GA_ROOT), nullptr));
    DestroyMenu(menu);
    if (const auto command = commandOf(chosen))
        presenter.printerMenuClick(*command);
}

bool shiftF10(UINT message, WPARAM wParam) {
    return (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && wParam == VK_F10 &&
           GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_CONTROL) >= 0;
}

LRESULT CALLBACK subclassProc(HWND printers, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR data) {
    auto& presenter = *reinterpret_cast<ui::MainPresenter*>(data);
    const bool fromKeys = (message == WM_KEYDOWN && wParam == VK_APPS) || shiftF10(message, wParam);
    if (fromKeys) {
        // Below the list, as a menu opened from the keyboard drops down.
        RECT list;
        GetWindowRect(printers, &list);
        runTrapped([&] { popUp(printers, presenter, {list.left, list.bottom}); });
        return 0;
    }
    if (message == WM_CONTEXTMENU) {
        // The system follows the menu key with a context menu request of its own (lParam -1): the key
        // has opened the menu already.
        if (lParam != -1)
            runTrapped([&] { popUp(printers, presenter, {short(LOWORD(lParam)), short(HIWORD(lParam))}); });
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(printers, subclassProc, SubclassId);
    return DefSubclassProc(printers, message, wParam, lParam);
}

} // namespace

void attach(HWND printers, ui::MainPresenter& presenter) {
    SetWindowSubclass(printers, subclassProc, SubclassId, reinterpret_cast<DWORD_PTR>(&presenter));
}

void addToSystemMenu(HWND window, const std::vector<ui::PrinterMenuItem>& items) {
    const HMENU menu = GetSystemMenu(window, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    appendItems(menu, items);
}

void updateSystemMenu(HWND window, const std::vector<ui::PrinterMenuItem>& items) {
    const HMENU menu = GetSystemMenu(window, FALSE);
    for (const ui::PrinterMenuItem& item : items) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        info.fState = stateOf(item);
        SetMenuItemInfoA(menu, idOf(item.command), FALSE, &info);
    }
}

std::optional<ui::PrinterCommand> systemCommand(WPARAM wParam) {
    return commandOf(wParam & 0xFFF0);
}

} // namespace korvane::win32::printer_menu
