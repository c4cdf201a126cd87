#pragma once

#include <pappl/pappl.h>
#include <string>

namespace korvane::server {

// PAPPL 1.3.1 writes its state file when its main loop next wakes, which may be seconds after it
// accepted a job, and writes it in place: a crash in between loses the job, a crash during the
// write loses every printer. From this call on the state is saved to path before a client hears
// that its job was accepted. Returns false when this PAPPL lacks the function it relies on.
bool saveJobsAsTheyCome(const std::string& path);

// Makes PAPPL save every change within a second, through a new file that then takes the old one's
// place. PAPPL's main loop saves only when it wakes, which may be half a minute after a job ended;
// a crash before that would print the job again.
void keepStateSaved(pappl_system_t* system);

} // namespace korvane::server
