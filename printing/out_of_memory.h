#pragma once

#include "messages.h"

#include <new>

namespace korvane {

// Memory ran out during a job. Still a std::bad_alloc, but with the message the user sees; it
// allocates nothing.
class EOutOfMemory : public std::bad_alloc {
public:
    const char* what() const noexcept override { return messages::OutOfMemory.data(); }
};

} // namespace korvane
