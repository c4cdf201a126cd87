#pragma once

#include "render_settings.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::preview {

// Where a korvane-pdf queue puts its jobs, from its device URI korvane-pdf:/DIR[?OPTIONS]; the
// options are paper=NAME, charset=NUMBER, prn=yes (keep the raw job beside its PDF), and the limits
// of one job, max-pages=N and max-size=MEGABYTES (of the job's data).
struct PdfQueue {
    std::string folder;
    RenderSettings settings;
    bool keepRaw = false;
    std::size_t maxPages = 10000;
    std::size_t maxSizeMegabytes = 100;
};

// Throws RenderError naming what is wrong with the URI.
PdfQueue parseDeviceUri(const std::string& uri);

// A job title made safe as part of a file name: only what follows its last '/'; letters,
// digits, '.', '-' and '_' stay, every other run of bytes becomes one '_'; no leading dot; at most
// 80 bytes; "untitled" when nothing is left.
std::string safeFileTitle(std::string_view title);

// The CUPS backend's whole run. arguments are argv without the program name: none to list the
// device, else job-id user title copies options [file]. deviceUri is DEVICE_URI (or argv[0]).
// Returns a CUPS_BACKEND_* status; messages for the job's log go to errorStream.
int runPdfBackend(const std::vector<std::string>& arguments, const std::string& deviceUri,
                  std::FILE* outputStream, std::FILE* errorStream);

} // namespace korvane::preview
