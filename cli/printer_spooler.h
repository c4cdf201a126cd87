#pragma once

#include "job_options.h"
#include "printing/spooler.h"

#include <functional>
#include <memory>
#include <string>

namespace korvane::cli {

// The spooler for a job on printerName: the system's spooler for the raw stream, or the page spooler
// when the command line (--render/--raw) or the printer's remembered choice says pages. A store that
// cannot be read is handed to warn, and its defaults stand.
std::unique_ptr<Spooler> makePrinterSpooler(const JobOptions& options, const std::string& printerName,
                                            const std::function<void(const std::string&)>& warn);

} // namespace korvane::cli
