// The engine as the window runs it: lists the printers at start-up, says "listed" on standard output,
// waits for a line on standard input (meanwhile the test may change the printers), then prints FILE on
// PRINTER, as ESC/P bytes or, with "pages", as pages through GDI. It writes each page count and message
// the window would show, one a line, and exits 0 when the job printed, 1 when it did not.
#include "preview/page_spooler.h"
#include "preview/system_sheet_sink.h"
#include "printing/print_job.h"
#include "printing/printer_list.h"
#include "printing/system_spooler.h"
#include "support/recording_job.h"
#include "watched_spooler.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string_view(argv[3]) != "pages")) {
        std::fputs("usage: print_after_listing PRINTER FILE [pages]\n", stderr);
        return 2;
    }
    using namespace korvane;
    cli::WatchedSpooler spooler(makeSystemSpooler());
    std::printf("listed %zu\n", GetPrinterNames(spooler).size());
    std::fflush(stdout);
    for (int c = 0; c != '\n' && c != EOF;) {
        c = std::getchar();
    }
    cli::WatchedSpooler pages(
        std::make_unique<preview::PageSpooler>(preview::makeSystemSheetSink(), preview::RenderSettings{}));
    cli::WatchedSpooler& used = argc == 4 ? pages : spooler;
    test::EventLog log;
    test::RecordingSettings settings(log);
    settings.printer = argv[1];
    test::RecordingDisplay display(log);
    const bool printed = PrintFile(argv[2], settings, display, used);
    for (const std::string& event : log) {
        if (event.starts_with("showPageCount ") || event.starts_with("showMessage ")) {
            std::printf("%s\n", event.c_str());
        }
    }
    if (!printed) {
        std::printf("reason %s\n", used.failureReason().c_str());
    }
    return printed ? 0 : 1;
}
