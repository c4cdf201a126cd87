#include "crash_point.h"

#include <cstdlib>

namespace korvane::watch {

void crashPoint(std::string_view point) {
    static const char* const chosen = std::getenv("KORVANE_WATCH_CRASH_AT");
    if (chosen != nullptr && point == chosen) {
        std::_Exit(137); // no destructor, no flush: what SIGKILL leaves
    }
}

} // namespace korvane::watch
