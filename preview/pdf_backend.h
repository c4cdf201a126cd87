#pragma once

#include "pdf_queue.h"

#include <cstdio>
#include <string>
#include <vector>

namespace korvane::preview {

// The CUPS backend's whole run. arguments are argv without the program name: none to list the
// device, else job-id user title copies options [file]. deviceUri is DEVICE_URI (or argv[0]).
// Returns a CUPS_BACKEND_* status; messages for the job's log go to errorStream.
int runPdfBackend(const std::vector<std::string>& arguments, const std::string& deviceUri,
                  std::FILE* outputStream, std::FILE* errorStream);

} // namespace korvane::preview
