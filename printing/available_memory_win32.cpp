#include "printing/available_memory.h"

namespace korvane {

// Windows commits memory when it is allocated: an allocation that does not fit fails there.
bool memoryAvailableFor(std::size_t) {
    return true;
}

} // namespace korvane
