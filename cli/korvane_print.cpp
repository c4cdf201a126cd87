#include "korvane_print.h"

#include "fixed_settings.h"
#include "options.h"
#include "preview/preview_spooler.h"
#include "printer_spooler.h"
#include "printing/default_printer.h"
#include "printing/in_out_error.h"
#include "printing/messages.h"
#include "printing/print_job.h"
#include "printing/printer_list.h"
#include "printing/process.h"
#include "printing/same_file.h"
#include "printing/spooler_file.h"
#include "printing/system_spooler.h"
#include "terminal_display.h"
#include "watched_spooler.h"

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace korvane::cli {
namespace {

constexpr std::string_view NoPrinterChosen = "no printer to print on";
constexpr std::string_view NoPrinters =
    "no printers are set up; list them with -L, or print to a file with -o";

struct Destination {
    std::unique_ptr<WatchedSpooler> spooler;
    std::string printerName;
    bool isPrinter = false;
    std::string whyNoPrinter; // set when none was named, none is the default and none is listed
};

std::optional<int> oemCodePage(const Options& options) {
    return options.codePages ? std::optional(options.codePages->oem) : std::nullopt;
}

Destination chooseDestination(const Options& options, std::FILE* errorStream) {
    if (options.preview) {
        return {std::make_unique<WatchedSpooler>(preview::makePreviewSpooler(oemCodePage(options))),
                *options.preview,
                false,
                {}};
    }
    if (options.output) {
        return {
            std::make_unique<WatchedSpooler>(std::make_unique<FileSpooler>()), *options.output, false, {}};
    }
    Destination destination{
        std::make_unique<WatchedSpooler>(makeSystemSpooler(options.server)), {}, true, {}};
    // The printer named on the command line, else the spooler's default, else the first listed;
    // empty when there is none, which the job then reports as a printer it cannot open.
    if (options.printer) {
        destination.printerName = *options.printer;
    } else if (std::string name = systemDefaultPrinter(options.server); !name.empty()) {
        destination.printerName = std::move(name);
    } else {
        const std::vector<std::string> names = GetPrinterNames(*destination.spooler);
        if (names.empty()) {
            // A listing that failed left its reason behind.
            const std::string& listingFailure = destination.spooler->failureReason();
            destination.whyNoPrinter = listingFailure.empty() ? std::string(NoPrinters) : listingFailure;
        } else {
            destination.printerName = names.front();
        }
    }
    if (!destination.printerName.empty()) {
        destination.spooler = std::make_unique<WatchedSpooler>(
            makePrinterSpooler(options, destination.printerName, [errorStream](const std::string& problem) {
                std::fprintf(errorStream, "korvane-print: %s\n", problem.c_str());
            }));
    }
    return destination;
}

// The output must not overwrite the document while the job reads it.
void refuseOutputOverInput(const Options& options) {
    const std::optional<std::string>& target = options.output ? options.output : options.preview;
    if (!target) {
        return;
    }
    if (writesOverInput(*target, options.file)) {
        throw UsageError("the output " + *target + " is the file to print");
    }
}

// Why the file to print does not count as existing, as the system words it.
std::string missingFileReason(const std::string& fileName) {
    std::error_code error;
    const auto status = std::filesystem::status(fileName, error);
    if (std::filesystem::is_directory(status)) {
        error = std::make_error_code(std::errc::is_a_directory);
    }
    return error ? error.message() : std::string();
}

// The system's reason for a failure the job has shown, on a line of its own.
void showReason(std::FILE* errorStream, std::string_view reason) {
    if (!reason.empty()) {
        std::fprintf(errorStream, "korvane-print: %.*s\n", static_cast<int>(reason.size()), reason.data());
    }
}

std::string failureReason(const Options& options, const Destination& destination) {
    const std::string& reason = destination.spooler->failureReason();
    if (reason.empty()) {
        return missingFileReason(options.file); // the job stopped before it asked the spooler
    }
    return reason;
}

// Unlike the window's list, a listing that fails says why.
void listPrinters(const Options& options, std::FILE* outputStream) {
    for (const std::string& name : makeSystemSpooler(options.server)->printerNames()) {
        std::fprintf(outputStream, "%s\n", name.c_str());
    }
}

// A job that a signal stopped ends with 128 plus the signal's number, as the shell reports a signal.
int failedJobStatus() {
    return terminationSignal() != 0 ? 128 + terminationSignal() : JobFailed;
}

// Shows an error as the window's error box would word it, and the reader's reason after it.
int reportFailure(std::FILE* errorStream, const std::exception& error) {
    std::fprintf(errorStream, "korvane-print: %s\n", errorBoxText(error.what()).c_str());
    if (const auto* refusal = dynamic_cast<const EInOutError*>(&error)) {
        showReason(errorStream, refusal->SystemReason());
    }
    return failedJobStatus();
}

} // namespace

int runKorvanePrint(const std::vector<std::string>& arguments, std::FILE* outputStream,
                    std::FILE* errorStream) {
    Options options;
    try {
        options = parseOptions(arguments);
        refuseOutputOverInput(options);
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
        const Destination destination = chooseDestination(options, errorStream);
        if (destination.isPrinter && destination.printerName.empty()) {
            // "Error open printer: ." would name no printer at all; say that none was found, and why.
            std::fprintf(errorStream, "korvane-print: %s\n", std::string(NoPrinterChosen).c_str());
            showReason(errorStream, destination.whyNoPrinter);
            return JobFailed;
        }
        FixedSettings settings(options, destination.printerName);
        bool completed = false;
        {
            // A printer job is cancelled through the spooler, which no signal handler may call.
            std::optional<PrinterJobRunning> running;
            if (destination.isPrinter) {
                running.emplace();
            }
            completed = PrintFile(options.file, settings, display, *destination.spooler);
        }
        display.finishProgress();
        if (!completed) {
            showReason(errorStream, failureReason(options, destination));
            return failedJobStatus();
        }
    } catch (const std::exception& error) {
        display.finishProgress();
        return reportFailure(errorStream, error);
    }
    std::fprintf(errorStream, "Pages: %lld\n", static_cast<long long>(display.pageCount()));
    return Success;
}

} // namespace korvane::cli
