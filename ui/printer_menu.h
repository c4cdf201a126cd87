#pragma once

#include <vector>

namespace korvane::ui {

// The printer list's menu (its context menu, the menu key, Shift+F10, and on Windows the window's
// system menu), in the order shown.
enum class PrinterCommand { PrintAsBytes, PrintAsPages, Preview, PrintOffset };

struct PrinterMenuItem {
    PrinterCommand command;
    const char* text; // with & before the access key
    bool enabled;
    bool choice; // one of a group, of which the ticked one is in effect
    bool ticked;
    bool separatorBefore;
};

} // namespace korvane::ui
