#include "pdf_device.h"
#include "printer_driver.h"
#include "server_system.h"

int main(int argc, char* argv[]) {
    korvane::server::addPdfDeviceScheme();
    // PAPPL 1.3.1 looks the footer up among its translations on every web page, and ends the process
    // when there is none, so the pages always have one.
    return papplMainloop(argc, argv, KORVANE_VERSION, "Korvane " KORVANE_VERSION,
                         static_cast<int>(std::size(korvane::server::Drivers)), korvane::server::Drivers,
                         nullptr, korvane::server::setUpDriver, nullptr, nullptr, korvane::server::makeSystem,
                         nullptr, nullptr);
}
