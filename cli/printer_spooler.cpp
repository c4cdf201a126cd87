#include "printer_spooler.h"

#include "preview/page_spooler.h"
#include "preview/system_sheet_sink.h"
#include "printing/printer_preferences.h"
#include "printing/system_spooler.h"

#include <tuple>

namespace korvane::cli {
namespace {

// What the printer gets: what the command line says, else what was remembered for it.
PrinterPreferences choiceFor(const JobOptions& options, const std::string& printerName,
                             const std::function<void(const std::string&)>& warn) {
    PrinterPreferences choice;
    if (!options.render || !options.offset) {
        const LoadedPreferences remembered = PrinterPreferencesStore().load(printerName);
        if (!remembered.problem.empty()) {
            warn(remembered.problem);
        }
        choice = remembered.preferences;
    }
    if (options.render) {
        choice.printAs = *options.render ? PrintAs::Pages : PrintAs::EscpBytes;
    }
    if (options.offset) {
        std::tie(choice.offsetX, choice.offsetY) = *options.offset;
    }
    return choice;
}

} // namespace

std::unique_ptr<Spooler> makePrinterSpooler(const JobOptions& options, const std::string& printerName,
                                            const std::function<void(const std::string&)>& warn) {
    const PrinterPreferences choice = choiceFor(options, printerName, warn);
    if (choice.printAs != PrintAs::Pages) {
        return makeSystemSpooler(options.server);
    }
    // Pages instead of the raw stream: the job itself is the same, only its spooler differs.
    preview::RenderSettings settings;
    if (options.codePages) {
        settings.characterTable = preview::characterTableByNumber(options.codePages->oem);
    }
    return std::make_unique<preview::PageSpooler>(preview::makeSystemSheetSink(options.server), settings,
                                                  choice.offsetX, choice.offsetY);
}

} // namespace korvane::cli
