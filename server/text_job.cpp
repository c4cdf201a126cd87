#include "text_job.h"

#include "job_output.h"
#include "pappl_job.h"
#include "printing/in_out_error.h"
#include "printing/job_display.h"
#include "printing/messages.h"
#include "printing/print_job.h"

namespace korvane::server {
namespace {

// The job's display is its state in PAPPL: pages printed, and the reason when it fails.
class JobStateDisplay final : public JobDisplay {
public:
    explicit JobStateDisplay(pappl_job_t* job) : job_(job) {}

    void setProgressMaximum(std::uint64_t) override {}
    void setProgressPosition(std::uint64_t position) override { position_ = position; }
    std::uint64_t progressPosition() override { return position_; }
    void showPageCount(std::int64_t pages) override {
        if (pages > shownPages_) {
            papplJobSetImpressionsCompleted(job_, static_cast<int>(pages - shownPages_));
            shownPages_ = pages;
        }
    }
    void processEvents() override {}
    // A PDF printer's output fails the job with its own reason before the engine reports that it
    // could not write; the job keeps the more telling first one.
    void showMessage(const std::string& text) override {
        if (papplJobGetMessage(job_) == nullptr) {
            failJob(job_, text);
        } else {
            papplLogJob(job_, PAPPL_LOGLEVEL_ERROR, "%s", text.c_str());
        }
    }

private:
    pappl_job_t* job_;
    std::uint64_t position_ = 0;
    std::int64_t shownPages_ = 0;
};

} // namespace

bool printTextJob(pappl_job_t* job, pappl_device_t* device, void*) {
    try {
        const JobOptions options = jobOptionsOf(job);
        SetCodePages(options.codePages); // the pair of this job's thread only
        JobOptionSettings settings(options, papplPrinterGetName(papplJobGetPrinter(job)));
        JobStateDisplay display(job);
        const std::unique_ptr<Spooler> output = openJobOutput(job, device, options.codePages.oem);
        return PrintFile(papplJobGetFilename(job), settings, display, *output) || papplJobIsCanceled(job);
    } catch (const EInOutError& error) {
        return failJob(job, errorBoxText(error.what()) + " " + error.SystemReason());
    } catch (const std::exception& error) {
        return failJob(job, error.what());
    }
}

} // namespace korvane::server
