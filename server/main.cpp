#include "pdf_device.h"
#include "printer_driver.h"
#include "server_system.h"

int main(int argc, char* argv[]) {
    korvane::server::addPdfDeviceScheme();
    return papplMainloop(argc, argv, KORVANE_VERSION, nullptr,
                         static_cast<int>(std::size(korvane::server::Drivers)), korvane::server::Drivers,
                         nullptr, korvane::server::setUpDriver, nullptr, nullptr, korvane::server::makeSystem,
                         nullptr, nullptr);
}
