#pragma once

#include <pappl/pappl.h>

namespace korvane::server {

inline constexpr const char* EscpDriverName = "korvane-escp";

// The drivers korvane-server offers, for papplMainloop and papplSystemSetPrinterDrivers.
extern pappl_pr_driver_t Drivers[1];

// Fills in a new printer's capabilities, defaults and vendor attributes.
bool setUpDriver(pappl_system_t* system, const char* driverName, const char* deviceUri, const char* deviceId,
                 pappl_pr_driver_data_t* data, ipp_t** attributes, void* context);

// Gives a new or loaded printer what its driver cannot: its supplies.
void setUpPrinter(pappl_printer_t* printer, void* context);

} // namespace korvane::server
