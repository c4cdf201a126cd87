// Shows the main window as a user sees it after start-up, for screenshots (scripts/screenshot-windows):
//   screenshot_scene FILE [about|modes|preview]
// lists two printers, takes FILE as the file to print and, with "about", opens the About box; with
// "modes", drops down the print-mode list with its last entry chosen; with "preview", opens the
// preview of FILE's job.
#include "support/recording_job.h"
#include "win32/main_controls.h"
#include "win32/message_pump.h"
#include "win32/uMain.h"

#include <commctrl.h>
#include <string>

namespace {

HWND modes = nullptr;
TfmMain* mainWindow = nullptr;

void CALLBACK dropDownModes(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    SendMessageA(modes, CB_SHOWDROPDOWN, TRUE, 0);
}

void CALLBACK openPreview(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    mainWindow->presenter().previewClick();
}

} // namespace

int main(int argc, char** argv) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    korvane::test::EventLog log;
    korvane::test::RecordingSpooler spooler(log);
    spooler.names = {"Epson LX-300", "Star NX-1000"};
    TfmMain fmMain(spooler, [](const std::string&) { return true; });
    fmMain.FormCreate("korvane.exe",
                      argc > 1 ? std::vector<std::string>{argv[1]} : std::vector<std::string>{});
    fmMain.show();
    if (argc > 2 && std::string(argv[2]) == "modes") {
        modes = GetDlgItem(fmMain.handle(), korvane::win32::main_controls::cmbModes);
        SendMessageA(modes, CB_SETCURSEL, 3, 0);
        SetFocus(modes);
        // Once the window is active: activation would close a list dropped down before.
        SetTimer(nullptr, 0, 1000, dropDownModes);
    }
    if (argc > 2 && std::string(argv[2]) == "preview") {
        mainWindow = &fmMain;
        SetTimer(nullptr, 0, 500, openPreview);
    }
    if (argc > 2 && std::string(argv[2]) == "about") {
        const HWND link = GetDlgItem(fmMain.handle(), korvane::win32::main_controls::JvLinkLabel2);
        PostMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
        PostMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
    }
    return korvane::win32::runMessageLoop();
}
