#pragma once

namespace korvane::server {

// PAPPL 1.3.1 starts a printer's newest waiting job first, and when jobs arrive together it may
// start one job twice, or two jobs at once that share the device and close it under each other.
// From this call on, a printer prints its waiting jobs one at a time, oldest first, each through
// PAPPL's own job processing, and a raster stream waits for the job in hand. Returns false when
// this PAPPL does not have the job functions it relies on.
bool printJobsOneAtATime();

} // namespace korvane::server
