#include "thread_signals.h"

namespace korvane::watch {

// Windows runs the console control handler on a thread of its own: no thread needs shielding.
void blockTerminationSignals() {}

} // namespace korvane::watch
