#pragma once

#include "job_options.h"

#include <pappl/pappl.h>
#include <string>

namespace korvane::server {

// The job's settings: its own vendor attributes over the printer's defaults. Throws
// std::invalid_argument for a value the printer does not take.
JobOptions jobOptionsOf(pappl_job_t* job);

// Ends a job that cannot print: the reason goes to the log and to the job's message.
bool failJob(pappl_job_t* job, const std::string& reason);

} // namespace korvane::server
