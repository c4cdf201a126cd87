#pragma once

#include <pappl/pappl.h>
#include <string>

namespace korvane::server {

// PAPPL 1.3.1 writes its state file when its main loop next wakes, which may be seconds after it
// accepted a job, and writes it in place: a crash in between loses the job, a crash during the
// write loses every printer. From this call on the state is saved to path before a client hears
// that its job was accepted. Returns false when this PAPPL lacks the function it relies on.
bool saveJobsAsTheyCome(const std::string& path);

// The server's save callback: writes the state into a new file that then takes the old one's place.
// Calls that come while a save is being written share the next one.
bool saveStateNow(pappl_system_t* system, void* unused = nullptr);

} // namespace korvane::server
