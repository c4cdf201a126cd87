#include "preview/page_spooler.h"
#include "preview/system_sheet_sink.h"
#include "printing/system_spooler.h"
#include "ui/command_line.h"
#include "win32/html_help_win32.h"
#include "win32/message_boxes.h"
#include "win32/message_pump.h"
#include "win32/uMain.h"

#include <commctrl.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::string programFile() {
    std::string name(MAX_PATH, '\0');
    while (true) {
        const DWORD length = GetModuleFileNameA(nullptr, name.data(), DWORD(name.size()));
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);
    }
}

// The arguments after the program's own name, split as the program's runtime splits them.
std::vector<std::string> arguments() {
    std::vector<std::string> all = korvane::ui::splitCommandLine(GetCommandLineA());
    if (!all.empty())
        all.erase(all.begin());
    return all;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    int exitCode = 1;
    korvane::win32::runTrapped([&] {
        const auto spooler = korvane::makeSystemSpooler();
        // "Print as pages": the job's stream drawn onto the printer's own paper through GDI.
        const auto makePageSpooler =
            [](const korvane::PrinterPreferences& choice) -> std::unique_ptr<korvane::Spooler> {
            return std::make_unique<korvane::preview::PageSpooler>(korvane::preview::makeSystemSheetSink(),
                                                                   korvane::preview::RenderSettings{},
                                                                   choice.offsetX, choice.offsetY);
        };
        TfmMain fmMain(*spooler, {}, {}, makePageSpooler);
        fmMain.FormCreate(programFile(), arguments());
        fmMain.show();
        exitCode = korvane::win32::runMessageLoop();
    });
    html_help_win32::closeAll();
    return exitCode;
}
