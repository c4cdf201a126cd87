#include "one_job_at_a_time.h"

#include "pappl_own.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <pappl/pappl.h>
#include <thread>
#include <utility>

// PAPPL runs every job through these two; the definitions below take their place.
extern "C" void* _papplJobProcess(pappl_job_t* job);
extern "C" void _papplJobProcessRaster(pappl_job_t* job, pappl_client_t* client);

namespace korvane::server {
namespace {

using ProcessJob = void* (*)(pappl_job_t*);
using ProcessRasterStream = void (*)(pappl_job_t*, pappl_client_t*);

ProcessJob papplProcessJob = nullptr;
ProcessRasterStream papplProcessRasterStream = nullptr;

// Who holds a printer: its job runner, or a client streaming a raster job.
struct PrinterTurn {
    std::mutex mutex;
    std::condition_variable free;
    bool taken = false;
    int streamsWaiting = 0;
};

using PrinterKey = std::pair<pappl_system_t*, int>;

PrinterTurn& turnOf(const PrinterKey& printer) {
    static std::mutex mutex;
    static std::map<PrinterKey, std::unique_ptr<PrinterTurn>> turns;
    const std::lock_guard lock(mutex);
    std::unique_ptr<PrinterTurn>& turn = turns[printer];
    if (!turn) {
        turn = std::make_unique<PrinterTurn>();
    }
    return *turn;
}

PrinterKey keyOf(pappl_printer_t* printer) {
    return {papplPrinterGetSystem(printer), papplPrinterGetID(printer)};
}

pappl_job_t* oldestWaitingJob(pappl_printer_t* printer) {
    pappl_job_t* oldest = nullptr;
    papplPrinterIterateActiveJobs(
        printer,
        [](pappl_job_t* job, void* data) {
            auto& found = *static_cast<pappl_job_t**>(data);
            if (papplJobGetState(job) == IPP_JSTATE_PENDING &&
                (found == nullptr || papplJobGetID(job) < papplJobGetID(found))) {
                found = job;
            }
        },
        &oldest, 1, 0);
    return oldest;
}

// The next job to print, or none when the printer is gone, stopped, or a stream waits for it.
pappl_job_t* nextJob(const PrinterKey& key, const PrinterTurn& turn) {
    if (turn.streamsWaiting > 0 || !papplSystemIsRunning(key.first)) {
        return nullptr;
    }
    // Looked up again each time: PAPPL deletes a printer as its last job ends.
    pappl_printer_t* printer = papplSystemFindPrinter(key.first, nullptr, key.second, nullptr);
    if (printer == nullptr || papplPrinterGetState(printer) == IPP_PSTATE_STOPPED) {
        return nullptr;
    }
    return oldestWaitingJob(printer);
}

// Prints the printer's waiting jobs one after another, unless another thread already does. The
// choice of the next job and giving the turn back happen under one lock, so a job that comes as
// the runner ends is either its next one or finds the printer free.
void printWaitingJobs(const PrinterKey& key) {
    PrinterTurn& turn = turnOf(key);
    std::unique_lock lock(turn.mutex);
    if (turn.taken) {
        return;
    }
    turn.taken = true;
    while (pappl_job_t* job = nextJob(key, turn)) {
        lock.unlock();
        papplProcessJob(job);
        lock.lock();
    }
    turn.taken = false;
    turn.free.notify_all();
}

} // namespace

bool printJobsOneAtATime() {
    papplProcessJob = papplOwn<ProcessJob>("_papplJobProcess");
    papplProcessRasterStream = papplOwn<ProcessRasterStream>("_papplJobProcessRaster");
    return papplProcessJob != nullptr && papplProcessRasterStream != nullptr;
}

} // namespace korvane::server

using namespace korvane::server;

// PAPPL starts a thread here for the job it picked; the thread prints whatever waits, oldest first.
extern "C" void* _papplJobProcess(pappl_job_t* job) {
    printWaitingJobs(keyOf(papplJobGetPrinter(job)));
    return nullptr;
}

// A raster job streams from its client as it prints, so it waits until the job in hand ends.
extern "C" void _papplJobProcessRaster(pappl_job_t* job, pappl_client_t* client) {
    const PrinterKey key = keyOf(papplJobGetPrinter(job));
    PrinterTurn& turn = turnOf(key);
    {
        std::unique_lock lock(turn.mutex);
        ++turn.streamsWaiting;
        turn.free.wait(lock, [&turn] { return !turn.taken; });
        --turn.streamsWaiting;
        turn.taken = true;
    }
    papplProcessRasterStream(job, client);
    {
        const std::lock_guard lock(turn.mutex);
        turn.taken = false;
        turn.free.notify_all();
    }
    // Jobs that came during the stream found the printer taken.
    std::thread(printWaitingJobs, key).detach();
}
