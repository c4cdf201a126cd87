#pragma once

namespace korvane {

// Removes the spool file of the document in progress, if there is one. Async-signal-safe: for a
// signal handler that is about to end the program.
void removeSpoolFileForSignal() noexcept;

} // namespace korvane
