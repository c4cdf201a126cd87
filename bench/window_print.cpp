// Prints one file from the Korvane window to a file target, as a user pressing Print would, and
// reports how long the job took and the longest stretch in which the window handled no events.
// Usage: korvane-window-print INPUT OUTPUT   (run with QT_QPA_PLATFORM=offscreen)
#include "app/html_help.h"
#include "app/korvane_application.h"
#include "app/uMain.h"
#include "printing/spooler_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// The file back end, listing the output file as its only printer so the window selects it.
class OutputFileSpooler : public korvane::Spooler {
public:
    explicit OutputFileSpooler(std::string output) : output_(std::move(output)) {}

    void openPrinter(const std::string& name) override { file_.openPrinter(name); }
    void startDocument(const std::string& name) override { file_.startDocument(name); }
    void startPage() override { file_.startPage(); }
    std::uint32_t writeBytes(std::string_view bytes) override { return file_.writeBytes(bytes); }
    void endPage() override { file_.endPage(); }
    void endDocument() override { file_.endDocument(); }
    void cancelDocument() noexcept override { file_.cancelDocument(); }
    void closePrinter() noexcept override { file_.closePrinter(); }
    std::vector<std::string> printerNames() override { return {output_}; }

private:
    std::string output_;
    korvane::FileSpooler file_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    const QString input = QFile::decodeName(argv[1]);
    HtmlHelp help;
    KorvaneApplication application(argc, argv);
    OutputFileSpooler spooler(argv[2]);
    TfmMain window(spooler, help);
    window.FormCreate(QCoreApplication::applicationFilePath(), {input});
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
