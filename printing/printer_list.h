#pragma once

#include "spooler.h"

#include <string>
#include <vector>

namespace korvane {

// A new list of the spooler's printer names, in the spooler's order, duplicates kept.
std::vector<std::string> GetPrinterNames(Spooler& spooler);

} // namespace korvane
