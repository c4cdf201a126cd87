#pragma once

#include <pappl/pappl.h>

namespace korvane::server {

// PAPPL 1.3.1 starts a printer's newest waiting job first, and when jobs arrive together it may
// start one job twice or two at once, and close a file device under a job it has just started.
// These callbacks keep the printer's output in the order the jobs came, each job once: a job that
// PAPPL starts first prints the older text and raw jobs still waiting, then itself; a job already
// printed so is not printed again when PAPPL runs it. A file device is opened for each job.

// The text/plain filter.
bool printTextJobInOrder(pappl_job_t* job, pappl_device_t* device, void* data);
// The driver's callback for documents in the printer's own language.
bool printRawJobInOrder(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

} // namespace korvane::server
