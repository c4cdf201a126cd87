#pragma once

#include "printing/spooler.h"

#include <memory>
#include <optional>
#include <pappl/pappl.h>

namespace korvane::server {

// Where a job's ESC/P stream goes: the device PAPPL opened for it, or on a PDF printer a PDF in the
// printer's folder, drawn with the character table of oemCodePage where the renderer has it (a text
// job's), else the one its device URI names. Throws SpoolerError for a PDF printer whose URI is wrong.
std::unique_ptr<Spooler> openJobOutput(pappl_job_t* job, pappl_device_t* device,
                                       std::optional<int> oemCodePage = std::nullopt);

} // namespace korvane::server
