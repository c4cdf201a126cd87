#include "pdf_backend.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cups/backend.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::preview {
namespace {

constexpr std::string_view Scheme = "korvane-pdf";

volatile std::sig_atomic_t cancelled = 0;

// CUPS sends SIGTERM when the job is cancelled: stop reading so that nothing half-made is left.
void watchForCancel() {
    struct sigaction action {};
    action.sa_handler = [](int) { cancelled = 1; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr); // no SA_RESTART: a blocked read returns at once
}

class Input {
public:
    explicit Input(const std::vector<std::string>& arguments) {
        if (arguments.size() == 6) {
            descriptor_ = ::open(arguments[5].c_str(), O_RDONLY | O_CLOEXEC);
            if (descriptor_ < 0) {
                throw RenderError(arguments[5] + ": " + std::strerror(errno));
            }
        }
    }
    ~Input() {
        if (descriptor_ != STDIN_FILENO) {
            ::close(descriptor_);
        }
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The next piece of the job; empty at its end. Throws when the job is cancelled.
    std::string_view read() {
        for (;;) {
            const ssize_t count = ::read(descriptor_, buffer_.data(), buffer_.size());
            if (cancelled != 0) {
                throw RenderError("the job was cancelled");
            }
            if (count >= 0) {
                return {buffer_.data(), static_cast<std::size_t>(count)};
            }
            if (errno != EINTR) {
                throw RenderError(std::string("cannot read the job: ") + std::strerror(errno));
            }
        }
    }

private:
    int descriptor_ = STDIN_FILENO;
    std::string buffer_ = std::string(1 << 16, '\0');
};

int printJob(const std::vector<std::string>& arguments, const std::string& deviceUri,
             std::FILE* errorStream) {
    // A queue set up wrongly is stopped, keeping its jobs, until someone mends it.
    PdfQueue queue;
    try {
        queue = parseDeviceUri(deviceUri);
    } catch (const RenderError& error) {
        std::fprintf(errorStream, "ERROR: %s\n", error.what());
        return CUPS_BACKEND_STOP;
    }
    if (const std::string problem = pdfFolderProblem(queue.folder); !problem.empty()) {
        std::fprintf(errorStream, "ERROR: Cannot write PDF files to %s: %s\n", queue.folder.c_str(),
                     problem.c_str());
        return CUPS_BACKEND_STOP;
    }
    // The scheduler's umask would keep the PDFs from everyone but lp; the folder's own
    // permissions say who may read them.
    ::umask(022);
    try {
        watchForCancel();
        Input input(arguments);
        PdfJob job(queue);
        std::fprintf(errorStream, "INFO: Rendering job %s\n", arguments[0].c_str());
        std::fflush(errorStream);
        for (std::string_view piece; !(piece = input.read()).empty();) {
            job.write(piece);
        }
        const std::string stem = job.publish(arguments[0], arguments[2]);
        const std::size_t pages = job.pages();
        std::fprintf(errorStream, "INFO: Wrote %zu page%s to %s.pdf\n", pages, pages == 1 ? "" : "s",
                     stem.c_str());
        return CUPS_BACKEND_OK;
    } catch (const PdfJobTooLarge& error) {
        std::fprintf(errorStream, "ERROR: Cannot render the job to PDF: %s\n", error.what());
        return CUPS_BACKEND_CANCEL;
    } catch (const std::exception& error) {
        std::fprintf(errorStream, "ERROR: Cannot render the job to PDF: %s\n", error.what());
        return cancelled != 0 ? CUPS_BACKEND_OK : CUPS_BACKEND_FAILED;
    }
}

} // namespace

int runPdfBackend(const std::vector<std::string>& arguments, const std::string& deviceUri,
                  std::FILE* outputStream, std::FILE* errorStream) {
    if (arguments.empty()) {
        std::fprintf(outputStream, "file %s \"Unknown\" \"Korvane PDF printer (ESC/P to PDF)\"\n",
                     std::string(Scheme).c_str());
        return CUPS_BACKEND_OK;
    }
    if (arguments.size() != 5 && arguments.size() != 6) {
        std::fprintf(errorStream, "Usage: %s job-id user title copies options [file]\n",
                     std::string(Scheme).c_str());
        return CUPS_BACKEND_FAILED;
    }
    return printJob(arguments, deviceUri, errorStream);
}

} // namespace korvane::preview
