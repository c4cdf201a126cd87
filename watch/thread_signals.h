#pragma once

namespace korvane::watch {

// Keeps termination signals away from the calling thread, so that they reach the thread that acts on
// them.
void blockTerminationSignals();

} // namespace korvane::watch
