#include "device_spooler.h"

namespace korvane::server {

std::uint32_t DeviceSpooler::writeBytes(std::string_view bytes) {
    if (papplJobIsCanceled(job_)) {
        throw SpoolerError("the job was cancelled");
    }
    if (papplDeviceWrite(device_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw SpoolerError("the printer took no more data");
    }
    return static_cast<std::uint32_t>(bytes.size());
}

void DeviceSpooler::endDocument() {
    papplDeviceFlush(device_);
}

} // namespace korvane::server
