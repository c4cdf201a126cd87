#include "printing/available_memory.h"

#include <limits>
#include <windows.h>

namespace korvane {

// Windows commits memory when it is allocated: an allocation that does not fit fails there.
bool memoryAvailableFor(std::size_t) {
    return true;
}

std::size_t lineMemoryLimit() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) {
        return std::numeric_limits<std::size_t>::max();
    }
    return static_cast<std::size_t>(status.ullTotalPhys / 4);
}

} // namespace korvane
