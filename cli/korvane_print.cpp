#include "korvane_print.h"

#include "fixed_settings.h"
#include "options.h"
#include "printing/default_printer.h"
#include "printing/messages.h"
#include "printing/print_job.h"
#include "printing/printer_list.h"
#include "printing/spooler_file.h"
#include "printing/system_spooler.h"
#include "terminal_display.h"

#include <unistd.h>

namespace korvane::cli {
namespace {

struct Destination {
    std::unique_ptr<Spooler> spooler;
    std::string printerName;
};

// The printer named on the command line, else the spooler's default, else the first listed; empty
// when there is none, which the job then reports as a printer it cannot open.
std::string choosePrinter(const Options& options, Spooler& spooler) {
    if (options.printer) {
        return *options.printer;
    }
    if (std::string name = systemDefaultPrinter(options.server); !name.empty()) {
        return name;
    }
    const std::vector<std::string> names = GetPrinterNames(spooler);
    return names.empty() ? std::string{} : names.front();
}

Destination chooseDestination(const Options& options) {
    if (options.output) {
        return {std::make_unique<FileSpooler>(), *options.output};
    }
    std::unique_ptr<Spooler> spooler = makeSystemSpooler(options.server);
    std::string printerName = choosePrinter(options, *spooler);
    return {std::move(spooler), std::move(printerName)};
}

void listPrinters(const Options& options, std::FILE* outputStream) {
    for (const std::string& name : GetPrinterNames(*makeSystemSpooler(options.server))) {
        std::fprintf(outputStream, "%s\n", name.c_str());
    }
}

// Shows an error as the window's error box would word it.
int reportFailure(std::FILE* errorStream, const std::exception& error) {
    std::fprintf(errorStream, "korvane-print: %s\n", errorBoxText(error.what()).c_str());
    return JobFailed;
}

} // namespace

int runKorvanePrint(const std::vector<std::string>& arguments, std::FILE* outputStream,
                    std::FILE* errorStream) {
    Options options;
    try {
        options = parseOptions(arguments);
        if (options.codePages) {
            SetCodePages(*options.codePages);
        }
    } catch (const std::exception& error) {
        std::fprintf(errorStream, "korvane-print: %s\nTry 'korvane-print --help'.\n", error.what());
        return UsageFailed;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), outputStream);
        return Success;
    }
    if (options.version) {
        std::fprintf(outputStream, "korvane-print %s\n", KORVANE_VERSION);
        return Success;
    }

    if (options.listPrinters) {
        try {
            listPrinters(options, outputStream);
        } catch (const std::exception& error) {
            return reportFailure(errorStream, error);
        }
        return Success;
    }

    const bool showProgress = !options.quiet && ::isatty(::fileno(errorStream)) == 1;
    TerminalDisplay display(errorStream, showProgress, options.file);
    try {
        auto [spooler, printerName] = chooseDestination(options);
        FixedSettings settings(options, printerName);
        const bool completed = PrintFile(options.file, settings, display, *spooler);
        display.finishProgress();
        if (!completed) {
            return JobFailed;
        }
    } catch (const std::exception& error) {
        display.finishProgress();
        return reportFailure(errorStream, error);
    }
    std::fprintf(errorStream, "Pages: %lld\n", static_cast<long long>(display.pageCount()));
    return Success;
}

} // namespace korvane::cli
