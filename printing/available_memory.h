#pragma once

#include <cstddef>

namespace korvane {

// False when the system says that taking this many more bytes would exhaust its memory; true when
// it has room, or when it reports a failed allocation itself instead of overcommitting.
bool memoryAvailableFor(std::size_t bytes);

} // namespace korvane
