#pragma once

#include "sheet_sink.h"

#include <memory>
#include <string>

namespace korvane::preview {

// The platform's printers as sheet sinks: a PDF job on a CUPS queue, or a Windows printer's device
// context. An empty server means the platform's default, as for makeSystemSpooler.
std::unique_ptr<SheetSink> makeSystemSheetSink(const std::string& server = {});

} // namespace korvane::preview
