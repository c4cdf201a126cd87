#pragma once

#include <pappl/pappl.h>

namespace korvane::server {

// Sends a document in the printer's own language to the device unchanged.
bool printRawJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

} // namespace korvane::server
