#include "qt/html_help.h"
#include "qt/korvane_application.h"
#include "qt/uMain.h"
#include "preview/page_spooler.h"
#include "preview/system_sheet_sink.h"
#include "printing/printer_preferences.h"
#include "printing/system_spooler.h"

#include <QFile>

int main(int argc, char** argv) {
    // Taken before Qt removes its own options from the command line: the first argument as received.
    const QStringList arguments = argc > 1 ? QStringList{QFile::decodeName(argv[1])} : QStringList{};

    HtmlHelp help;
    KorvaneApplication application(argc, argv);
    const auto spooler = korvane::makeSystemSpooler();
    // "Print as pages": the job's stream drawn onto the printer's own paper, in the OEM code page in effect.
    const auto makePageSpooler = [](const korvane::PrinterPreferences& choice) -> std::unique_ptr<korvane::Spooler> {
        return std::make_unique<korvane::preview::PageSpooler>(korvane::preview::makeSystemSheetSink(),
                                                               korvane::preview::RenderSettings{}, choice.offsetX,
                                                               choice.offsetY);
    };
    TfmMain fmMain(*spooler, help, {}, makePageSpooler);
    fmMain.FormCreate(QCoreApplication::applicationFilePath(), arguments);
    fmMain.show();
    const int exitCode = application.exec();
    help.closeAll();
    return exitCode;
}
