#include "printer_list.h"

namespace korvane {

// A spooler that cannot list its printers gives an empty list, never a message; only an exhausted
// resource (std::bad_alloc) reaches the caller.
std::vector<std::string> GetPrinterNames(Spooler& spooler) {
    try {
        return spooler.printerNames();
    } catch (const SpoolerError&) {
        return {};
    }
}

} // namespace korvane
