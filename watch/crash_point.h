#pragma once

#include <string_view>

namespace korvane::watch {

// Ends the program at once, as a crash or SIGKILL would, when KORVANE_WATCH_CRASH_AT names this
// point: the tests of recovery stop the program at each step this way.
void crashPoint(std::string_view point);

} // namespace korvane::watch
