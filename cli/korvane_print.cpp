#include "korvane_print.h"

#include "fixed_settings.h"
#include "options.h"
#include "printing/messages.h"
#include "printing/print_job.h"
#include "printing/spooler_file.h"
#include "terminal_display.h"

#include <unistd.h>

namespace korvane::cli {
namespace {

struct Destination {
    std::unique_ptr<Spooler> spooler;
    std::string printerName;
};

Destination chooseDestination(const Options& options) {
    return {std::make_unique<FileSpooler>(), options.output.value_or("")};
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
        std::fprintf(errorStream, "korvane-print: %s\n", errorBoxText(error.what()).c_str());
        return JobFailed;
    }
    std::fprintf(errorStream, "Pages: %lld\n", static_cast<long long>(display.pageCount()));
    return Success;
}

} // namespace korvane::cli
