#pragma once

#include <cstddef>

namespace korvane {

// False when the system says that taking this many more bytes would exhaust its memory; true when
// it has room, or when it reports a failed allocation itself instead of overcommitting.
bool memoryAvailableFor(std::size_t bytes);

// The most one line may hold: a quarter of the machine's memory. Input with no line ends (a device
// such as /dev/zero) then fails with "Out of memory" long before it starves everything else.
std::size_t lineMemoryLimit();

} // namespace korvane
