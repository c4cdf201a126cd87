#include "qt/html_help.h"
#include "qt/korvane_application.h"
#include "qt/uMain.h"
#include "printing/system_spooler.h"

#include <QFile>

int main(int argc, char** argv) {
    // Taken before Qt removes its own options from the command line: the first argument as received.
    const QStringList arguments = argc > 1 ? QStringList{QFile::decodeName(argv[1])} : QStringList{};

    HtmlHelp help;
    KorvaneApplication application(argc, argv);
    const auto spooler = korvane::makeSystemSpooler();
    TfmMain fmMain(*spooler, help);
    fmMain.FormCreate(QCoreApplication::applicationFilePath(), arguments);
    fmMain.show();
    const int exitCode = application.exec();
    help.closeAll();
    return exitCode;
}
