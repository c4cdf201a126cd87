#pragma once

#include "preview/pdf_queue.h"
#include "printing/spooler.h"

#include <memory>
#include <pappl/pappl.h>

namespace korvane::server {

// The engine's spooler for a job on a PDF printer: the job's ESC/P stream is rendered into the
// printer's folder as job-ID-TITLE.pdf, which appears only when the document ends; a job that is
// cancelled or fails leaves nothing there. Failures leave as SpoolerError, their reason in the job's log.
class PdfSpooler final : public Spooler {
public:
    PdfSpooler(pappl_job_t* job, const preview::PdfQueue& queue) : job_(job), queue_(queue) {}
    ~PdfSpooler() override;

    void openPrinter(const std::string&) override {}
    void startDocument(const std::string&) override;
    void startPage() override {}
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override {}
    void endDocument() override;
    void cancelDocument() noexcept override { pdf_.reset(); }
    void closePrinter() noexcept override { pdf_.reset(); }
    std::vector<std::string> printerNames() override { return {}; }

private:
    [[noreturn]] void fail(const std::string& reason);

    pappl_job_t* job_;
    preview::PdfQueue queue_;
    std::unique_ptr<preview::PdfJob> pdf_;
};

} // namespace korvane::server
