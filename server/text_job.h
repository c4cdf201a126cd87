#pragma once

#include <pappl/pappl.h>

namespace korvane::server {

// Prints a text/plain document through the engine, exactly as korvane-print would send it.
bool printTextJob(pappl_job_t* job, pappl_device_t* device, void* data);

} // namespace korvane::server
