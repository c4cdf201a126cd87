#include "state_file.h"

#include "pappl_own.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

// PAPPL queues a job whose document it has spooled here, just before it answers the client; the
// definition below takes its place.
extern "C" void _papplJobSubmitFile(pappl_job_t* job, const char* filename);

namespace korvane::server {
namespace {

using SubmitFile = void (*)(pappl_job_t*, const char*);

SubmitFile papplSubmitFile = nullptr;
std::string statePath;

std::atomic<std::uint64_t> savesAsked{0};
std::mutex writing;
std::uint64_t savesDone = 0; // the requests covered by the last state written

bool writeState(pappl_system_t* system) {
    const std::string fresh = statePath + ".new";
    if (!papplSystemSaveState(system, fresh.c_str()) || std::rename(fresh.c_str(), statePath.c_str()) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

// Saves the state now; calls that come while a save is being written share the next one.
bool saveStateNow(pappl_system_t* system) {
    const std::uint64_t request = ++savesAsked;
    const std::lock_guard lock(writing);
    if (savesDone >= request) {
        return true; // a save that began after this request was made has been written
    }
    const std::uint64_t covered = savesAsked.load();
    if (!writeState(system)) {
        papplLog(system, PAPPL_LOGLEVEL_ERROR, "Cannot save the server's state to %s.", statePath.c_str());
        return false;
    }
    savesDone = covered;
    return true;
}

} // namespace

bool saveJobsAsTheyCome(const std::string& path) {
    statePath = path;
    papplSubmitFile = papplOwn<SubmitFile>("_papplJobSubmitFile");
    return papplSubmitFile != nullptr;
}

void keepStateSaved(pappl_system_t* system) {
    papplSystemSetSaveCallback(
        system, [](pappl_system_t* saved, void*) { return saveStateNow(saved); }, nullptr);
    // The timer does nothing but wake the main loop, which then saves what changed.
    papplSystemAddTimerCallback(
        system, 0, 1, [](pappl_system_t*, void*) { return true; }, nullptr);
}

} // namespace korvane::server

using namespace korvane::server;

extern "C" void _papplJobSubmitFile(pappl_job_t* job, const char* filename) {
    papplSubmitFile(job, filename);
    saveStateNow(papplPrinterGetSystem(papplJobGetPrinter(job)));
}
