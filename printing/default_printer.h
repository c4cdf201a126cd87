#pragma once

#include <string>

namespace korvane {

// The platform spooler's default printer; empty when it has none or cannot be asked. An empty
// server means the platform's default, as for makeSystemSpooler.
std::string systemDefaultPrinter(const std::string& server = {});

} // namespace korvane
