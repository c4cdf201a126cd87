#include "raw_job.h"

#include "pappl_job.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvane::server {

bool printRawJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
    const int input = ::open(papplJobGetFilename(job), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        return failJob(job, std::string("cannot read the job: ") + std::strerror(errno));
    }
    std::array<char, 65536> buffer;
    bool written = true;
    for (ssize_t count; written && !papplJobIsCanceled(job);) {
        count = ::read(input, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            written = count == 0 || failJob(job, std::string("cannot read the job: ") + std::strerror(errno));
            break;
        }
        written = papplDeviceWrite(device, buffer.data(), static_cast<std::size_t>(count)) == count ||
                  failJob(job, "the printer took no more data");
    }
    ::close(input);
    papplDeviceFlush(device);
    return written;
}

} // namespace korvane::server
