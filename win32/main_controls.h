#pragma once

#include <string_view>

namespace korvane::win32::main_controls {

// Control ids of the main window, in the order of ui::MainLayout::Controls. None is IDOK or IDCANCEL,
// so Enter and Esc press no button of their own.
enum Id : int {
    Label3 = 100,
    cmbPrinters,
    JvLinkLabel2,
    Label1,
    cmbModes,
    Label2,
    edtPage1,
    chkFeed,
    edtPage2,
    chkAnsiOem,
    Label4,
    edtFileName,
    btnFile,
    pb,
    Label5,
    lblPage,
    btnHelp,
    btnPrint,
    btnClose,
};

// The id of a control of ui::MainLayout::Controls by its name; 0 for an unknown name.
int idOf(std::string_view name);

} // namespace korvane::win32::main_controls
