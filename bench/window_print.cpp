// Prints one file from the Korvane window to a file target, as a user pressing Print would, and
// reports how long the job took and the longest stretch in which the window handled no events.
// Usage: korvane-window-print INPUT OUTPUT   (run with QT_QPA_PLATFORM=offscreen)
#include "qt/html_help.h"
#include "qt/korvane_application.h"
#include "qt/uMain.h"
#include "printing/spooler_file.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    const QString input = QFile::decodeName(argv[1]);
    HtmlHelp help;
    KorvaneApplication application(argc, argv);
    korvane::FileSpooler spooler;
    TfmMain window(spooler, help);
    window.FormCreate(QCoreApplication::applicationFilePath(), {input});
    // The file back end lists no printers: the output file stands as the selected one.
    window.findChild<QComboBox*>("cmbPrinters")->addItem(QFile::decodeName(argv[2]), QByteArray(argv[2]));
    window.show();

    // A timer that fires whenever the window gets to handle events: the gaps between its firings
    // are the stretches in which input would wait.
    QElapsedTimer clock;
    qint64 lastTurn = 0;
    qint64 longestGap = 0;   // between two turns: from one page end to the next
    qint64 firstStretch = 0; // from pressing Print to the first page end
    int turns = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (turns == 0)
            firstStretch = now - lastTurn;
        else
            longestGap = std::max(longestGap, now - lastTurn);
        lastTurn = now;
        ++turns;
    });
    clock.start();
    heartbeat.start(0);

    QTimer::singleShot(0, [&] {
        const qint64 start = clock.nsecsElapsed();
        lastTurn = start;
        longestGap = 0;
        turns = 0;
        window.findChild<QPushButton*>("btnPrint")->click();
        const qint64 end = clock.nsecsElapsed();
        std::printf("job %.1f ms, %d event turns, longest gap %.3f ms, first %.2f ms, last %.2f ms\n",
                    (end - start) / 1e6, turns, longestGap / 1e6, firstStretch / 1e6, (end - lastTurn) / 1e6);
        application.quit();
    });
    return application.exec();
}
