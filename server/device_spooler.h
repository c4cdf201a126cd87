#pragma once

#include "printing/spooler.h"

#include <pappl/pappl.h>

namespace korvane::server {

// The engine's spooler over the PAPPL device a job prints on: the printer is the device PAPPL
// has already opened, so opening, pages and ending the document send nothing of their own. A
// cancelled job stops at its next write; the engine then drops it as it drops any job whose
// printer stops taking data.
class DeviceSpooler final : public Spooler {
public:
    DeviceSpooler(pappl_job_t* job, pappl_device_t* device) : job_(job), device_(device) {}

    void openPrinter(const std::string&) override {}
    void startDocument(const std::string&) override {}
    void startPage() override {}
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override {}
    void endDocument() override;
    void cancelDocument() noexcept override {}
    void closePrinter() noexcept override {}
    std::vector<std::string> printerNames() override { return {}; }

private:
    pappl_job_t* job_;
    pappl_device_t* device_;
};

} // namespace korvane::server
