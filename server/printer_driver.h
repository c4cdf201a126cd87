#pragma once

#include <pappl/pappl.h>

namespace korvane::server {

inline constexpr const char* EscpDriverName = "korvane-escp";
// The virtual printer that renders what an ESC/P printer would print into PDFs in a folder, its
// device URI korvane-pdf:/FOLDER[?OPTIONS] as for the CUPS backend korvane-pdf.
inline constexpr const char* PdfDriverName = "korvane-pdf";

// The drivers korvane-server offers, for papplMainloop and papplSystemSetPrinterDrivers.
extern pappl_pr_driver_t Drivers[2];

// Fills in a new printer's capabilities, defaults and vendor attributes; refuses a PDF printer on
// another device than a PDF folder, and an ESC/P printer on a PDF folder.
bool setUpDriver(pappl_system_t* system, const char* driverName, const char* deviceUri, const char* deviceId,
                 pappl_pr_driver_data_t* data, ipp_t** attributes, void* context);

// Gives a new or loaded printer what its driver cannot: its supplies.
void setUpPrinter(pappl_printer_t* printer, void* context);

} // namespace korvane::server
