#include "pdf_spooler.h"

#include "pappl_job.h"

namespace korvane::server {

PdfSpooler::~PdfSpooler() = default;

void PdfSpooler::startDocument(const std::string&) {
    try {
        pdf_ = std::make_unique<preview::PdfJob>(queue_);
    } catch (const std::exception& error) {
        fail(error.what());
    }
}

std::uint32_t PdfSpooler::writeBytes(std::string_view bytes) {
    if (papplJobIsCanceled(job_)) {
        throw SpoolerError("the job was cancelled");
    }
    if (!pdf_) {
        throw SpoolerError("no document started");
    }
    try {
        pdf_->write(bytes);
    } catch (const std::exception& error) {
        fail(error.what());
    }
    return static_cast<std::uint32_t>(bytes.size());
}

void PdfSpooler::endDocument() {
    if (!pdf_) {
        throw SpoolerError("no document started");
    }
    try {
        const std::string stem = pdf_->publish(std::to_string(papplJobGetID(job_)), papplJobGetName(job_));
        // PAPPL's own formatting knows no %zu.
        const std::string pages = std::to_string(pdf_->pages()) + (pdf_->pages() == 1 ? " page" : " pages");
        papplLogJob(job_, PAPPL_LOGLEVEL_INFO, "Wrote %s to %s.pdf", pages.c_str(), stem.c_str());
    } catch (const std::exception& error) {
        fail(error.what());
    }
    pdf_.reset();
}

void PdfSpooler::fail(const std::string& reason) {
    pdf_.reset();
    failJob(job_, "Cannot render the job to PDF: " + reason);
    throw SpoolerError(reason);
}

} // namespace korvane::server
