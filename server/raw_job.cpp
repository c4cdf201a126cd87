#include "raw_job.h"

#include "job_output.h"
#include "pappl_job.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvane::server {
namespace {

// Copies input to output until its end or the job's cancel; false when reading fails.
bool copyJob(pappl_job_t* job, int input, Spooler& output) {
    std::array<char, 65536> buffer;
    while (!papplJobIsCanceled(job)) {
        const ssize_t count = ::read(input, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return failJob(job, std::string("cannot read the job: ") + std::strerror(errno));
        }
        if (count == 0) {
            break;
        }
        output.writeBytes({buffer.data(), static_cast<std::size_t>(count)});
    }
    return true;
}

} // namespace

bool printRawJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
    const int input = ::open(papplJobGetFilename(job), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        return failJob(job, std::string("cannot read the job: ") + std::strerror(errno));
    }
    bool printed = false;
    try {
        const std::unique_ptr<Spooler> output = openJobOutput(job, device);
        output->startDocument(papplJobGetName(job));
        printed = copyJob(job, input, *output);
        if (printed && !papplJobIsCanceled(job)) {
            output->endDocument();
        } else {
            output->cancelDocument();
        }
    } catch (const SpoolerError& error) {
        printed = failJob(job, error.what());
    }
    ::close(input);
    return printed || papplJobIsCanceled(job);
}

} // namespace korvane::server
