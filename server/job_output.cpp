#include "job_output.h"

#include "device_spooler.h"
#include "pdf_spooler.h"
#include "printer_driver.h"

#include <cstring>

namespace korvane::server {

std::unique_ptr<Spooler> openJobOutput(pappl_job_t* job, pappl_device_t* device,
                                       std::optional<int> oemCodePage) {
    pappl_printer_t* printer = papplJobGetPrinter(job);
    if (std::strcmp(papplPrinterGetDriverName(printer), PdfDriverName) != 0) {
        return std::make_unique<DeviceSpooler>(job, device);
    }
    preview::PdfQueue queue;
    try {
        queue = preview::parseDeviceUri(papplPrinterGetDeviceURI(printer));
    } catch (const std::exception& error) {
        throw SpoolerError(error.what());
    }
    if (oemCodePage) {
        if (const auto table = preview::characterTableByNumber(*oemCodePage)) {
            queue.settings.characterTable = table;
        }
    }
    return std::make_unique<PdfSpooler>(job, queue);
}

} // namespace korvane::server
