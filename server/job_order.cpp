#include "job_order.h"

#include "pappl_job.h"
#include "raw_job.h"
#include "text_job.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace korvane::server {
namespace {

// The printer's results by job id: a job PAPPL starts again, or starts after an earlier job has
// printed it, takes its result from here.
struct PrinterJobs {
    std::mutex printing;
    std::map<int, bool> results;
};

// Results older than this many jobs are forgotten: PAPPL has long finished those jobs.
constexpr int RememberedJobs = 10000;

PrinterJobs& jobsOf(pappl_printer_t* printer) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<PrinterJobs>> printers;
    const std::lock_guard lock(mutex);
    std::unique_ptr<PrinterJobs>& jobs = printers[papplPrinterGetID(printer)];
    if (!jobs) {
        jobs = std::make_unique<PrinterJobs>();
    }
    return *jobs;
}

bool isTextJob(pappl_job_t* job) {
    return std::strcmp(papplJobGetFormat(job), "text/plain") == 0;
}

bool isRawJob(pappl_job_t* job) {
    pappl_pr_driver_data_t driver;
    return papplPrinterGetDriverData(papplJobGetPrinter(job), &driver) != nullptr &&
           driver.format != nullptr && std::strcmp(papplJobGetFormat(job), driver.format) == 0;
}

std::string_view filePath(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    return uri.starts_with(scheme) ? uri.substr(scheme.size(), uri.find('?') - scheme.size())
                                   : std::string_view();
}

bool printDocument(pappl_job_t* job, pappl_device_t* device) {
    return isTextJob(job) ? printTextJob(job, device, nullptr) : printRawJob(job, nullptr, device);
}

// PAPPL closes a file device whenever a job ends, even under the next job, so a job on a file
// prints on a device of its own.
bool printOnDevice(pappl_job_t* job, pappl_device_t* device) {
    pappl_printer_t* printer = papplJobGetPrinter(job);
    const char* uri = papplPrinterGetDeviceURI(printer);
    if (filePath(uri).empty()) {
        return printDocument(job, device);
    }
    const std::unique_ptr<pappl_device_t, decltype(&papplDeviceClose)> own(
        papplDeviceOpen(uri, papplJobGetName(job), papplLogDevice, papplPrinterGetSystem(printer)),
        papplDeviceClose);
    if (!own) {
        return failJob(job, std::string("cannot open the printer ") + uri);
    }
    return printDocument(job, own.get());
}

// The text and raw jobs before this one that wait with their documents, oldest first. A folder
// printer keeps each job in a file of its own, so there is no order to keep.
std::vector<pappl_job_t*> olderWaitingJobs(pappl_job_t* job) {
    pappl_printer_t* printer = papplJobGetPrinter(job);
    const std::string_view folder = filePath(papplPrinterGetDeviceURI(printer));
    std::error_code ignored;
    if (!folder.empty() && std::filesystem::is_directory(folder, ignored)) {
        return {};
    }
    std::vector<pappl_job_t*> active;
    papplPrinterIterateActiveJobs(
        printer,
        [](pappl_job_t* each, void* jobs) { static_cast<std::vector<pappl_job_t*>*>(jobs)->push_back(each); },
        &active, 1, 0);
    const int id = papplJobGetID(job);
    std::erase_if(active, [id](pappl_job_t* each) {
        const ipp_jstate_t state = papplJobGetState(each); // processing: started by PAPPL at the same time
        return papplJobGetID(each) >= id || (state != IPP_JSTATE_PENDING && state != IPP_JSTATE_PROCESSING) ||
               papplJobGetFilename(each) == nullptr || !(isTextJob(each) || isRawJob(each));
    });
    std::sort(active.begin(), active.end(),
              [](pappl_job_t* a, pappl_job_t* b) { return papplJobGetID(a) < papplJobGetID(b); });
    return active;
}

// PAPPL lets the next job start while it still ends a job, and then closes the device under the new
// one. So the printer pauses as each job ends and resumes when PAPPL's thread for the job is over.
class ResumeWhenThreadEnds {
public:
    void pause(pappl_printer_t* printer) {
        if (papplPrinterGetState(printer) == IPP_PSTATE_STOPPED) {
            return; // stopped by its user, or waiting for the device
        }
        papplPrinterPause(printer);
        system_ = papplPrinterGetSystem(printer);
        printerId_ = papplPrinterGetID(printer);
    }
    ~ResumeWhenThreadEnds() {
        // The printer may have been deleted as the job ended.
        if (pappl_printer_t* printer =
                system_ ? papplSystemFindPrinter(system_, nullptr, printerId_, nullptr) : nullptr) {
            papplPrinterResume(printer);
        }
    }

private:
    pappl_system_t* system_ = nullptr;
    int printerId_ = 0;
};

bool printInOrder(pappl_job_t* job, pappl_device_t* device) {
    PrinterJobs& jobs = jobsOf(papplJobGetPrinter(job));
    const std::lock_guard lock(jobs.printing);
    const int id = papplJobGetID(job);
    if (const auto printed = jobs.results.find(id); printed != jobs.results.end()) {
        return printed->second;
    }
    for (pappl_job_t* older : olderWaitingJobs(job)) {
        if (jobs.results.try_emplace(papplJobGetID(older), false).second) {
            jobs.results[papplJobGetID(older)] = printOnDevice(older, device);
        }
    }
    const bool result = jobs.results[id] = printOnDevice(job, device);
    jobs.results.erase(jobs.results.begin(), jobs.results.lower_bound(id - RememberedJobs));
    thread_local ResumeWhenThreadEnds resume;
    resume.pause(papplJobGetPrinter(job));
    return result;
}

} // namespace

bool printTextJobInOrder(pappl_job_t* job, pappl_device_t* device, void*) {
    return printInOrder(job, device);
}

bool printRawJobInOrder(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
    return printInOrder(job, device);
}

} // namespace korvane::server
