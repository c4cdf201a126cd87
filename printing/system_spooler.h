#pragma once

#include "spooler.h"

#include <memory>
#include <string>

namespace korvane {

// The platform's own spooler: CUPS, or the Windows print spooler. An empty server means the
// platform's default (for CUPS: CUPS_SERVER, the client configuration, else the local scheduler).
std::unique_ptr<Spooler> makeSystemSpooler(const std::string& server = {});

} // namespace korvane
