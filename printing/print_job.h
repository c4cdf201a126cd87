#pragma once

#include "job_display.h"
#include "job_settings.h"
#include "spooler.h"

#include <string>

namespace korvane {

// Prints one text file as a raw ESC/P byte stream. Returns true when the job ran to its end.
// Expected failures (no such file, printer cannot be opened or stops taking data) are shown
// through display.showMessage and give false; a failure of the text file reader is thrown as
// EInOutError, memory running out as EOutOfMemory. Either way a started document is cancelled and
// the printer released.
bool PrintFile(const std::string& fileName, JobSettings& settings, JobDisplay& display, Spooler& spooler);

} // namespace korvane
