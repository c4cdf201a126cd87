#pragma once

#include "printing/work_folder.h"
#include "render_settings.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace korvane {
class SpoolFile;
}

namespace korvane::preview {

class StreamRenderer;

// Where a PDF printer puts its jobs, from its device URI korvane-pdf:/DIR[?OPTIONS]; the options are
// paper=NAME, charset=NUMBER, prn=yes (keep the raw job beside its PDF), and the limits of one job,
// max-pages=N and max-size=MEGABYTES (of the job's data).
struct PdfQueue {
    std::string folder;
    RenderSettings settings;
    bool keepRaw = false;
    std::size_t maxPages = 10000;
    std::size_t maxSizeMegabytes = 100;
};

// Throws RenderError naming what is wrong with the URI.
PdfQueue parseDeviceUri(const std::string& uri);

// Empty when jobs can make files in folder, else the reason why not. A symbolic link is not
// followed: whoever may replace the folder by one must not choose where the files go.
std::string pdfFolderProblem(const std::string& folder);

// A job title made safe as part of a file name: only what follows its last '/'; letters,
// digits, '.', '-' and '_' stay, every other run of bytes becomes one '_'; no leading dot; at most
// 80 bytes; "untitled" when nothing is left.
std::string safeFileTitle(std::string_view title);

// A job larger than its queue allows: it can never succeed, so it fails without any file.
class PdfJobTooLarge : public RenderError {
public:
    using RenderError::RenderError;
};

// One job's ESC/P stream rendered into its queue's folder. Its files are written into a work folder
// of their own and appear as job-ID-TITLE.pdf (and .prn) only when published, beside what is there
// and never over it; a job that is dropped or fails leaves nothing. Throws RenderError (PdfJobTooLarge
// for a job over the queue's limits) or SpoolerError.
class PdfJob {
public:
    // Clears the work folders of jobs that were killed, then starts this one's.
    explicit PdfJob(const PdfQueue& queue);
    ~PdfJob();
    PdfJob(const PdfJob&) = delete;
    PdfJob& operator=(const PdfJob&) = delete;

    void write(std::string_view bytes);
    // Ends the stream and publishes the files; returns the stem chosen: the PDF is STEM.pdf.
    std::string publish(std::string_view jobId, std::string_view title);
    std::size_t pages() const { return pages_; }

private:
    void checkPages(std::size_t pages) const;

    PdfQueue queue_;
    std::unique_ptr<WorkFolder> work_;
    std::unique_ptr<StreamRenderer> renderer_;
    std::unique_ptr<SpoolFile> raw_;
    std::size_t size_ = 0;
    std::size_t pages_ = 0;
};

} // namespace korvane::preview
