#pragma once

#include "printing/spooler.h"

#include <memory>
#include <string>

namespace korvane::cli {

// The spooler as korvane-print hands it to the job. It passes every call on and keeps the reason
// of the last failure, which the job's own messages leave out; once a termination signal has been
// noted it fails the next call, so that the job cancels its document on its normal way out.
class WatchedSpooler final : public Spooler {
public:
    explicit WatchedSpooler(std::unique_ptr<Spooler> spooler) : spooler_(std::move(spooler)) {}

    // Empty until a call failed.
    const std::string& failureReason() const { return failureReason_; }

    void openPrinter(const std::string& printerName) override;
    void startDocument(const std::string& documentName) override;
    void startPage() override;
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override;
    void endDocument() override;
    void cancelDocument() noexcept override { spooler_->cancelDocument(); }
    void closePrinter() noexcept override { spooler_->closePrinter(); }
    std::vector<std::string> printerNames() override;
    // Asking after jobs and removing one go on after a termination signal: they tidy up.
    std::int64_t documentJobId() const override { return spooler_->documentJobId(); }
    JobFate jobFate(const std::string& printer, std::int64_t jobId) override {
        return spooler_->jobFate(printer, jobId);
    }
    void cancelJob(const std::string& printer, std::int64_t jobId) override {
        spooler_->cancelJob(printer, jobId);
    }

private:
    template <typename Call> auto watch(Call call);

    std::unique_ptr<Spooler> spooler_;
    std::string failureReason_;
};

} // namespace korvane::cli
