#pragma once

#include <pappl/pappl.h>
#include <string>

namespace korvane::server {

// PAPPL 1.3.1 saves a job that was printing, or waiting for its printer, when the server stopped
// as processing, and loads it so, with nothing to print it; and it starts none of the jobs it
// loads. These two put the queue back in motion after a restart.

// Before the state file is loaded: marks the jobs saved as processing pending again. Such a job is
// printed again from its start, as a spooler does with an interrupted job.
void requeueInterruptedJobs(const std::string& statePath);

// Starts the loaded jobs of each printer that is not stopped, once the server runs.
void startLoadedJobs(pappl_system_t* system);

} // namespace korvane::server
