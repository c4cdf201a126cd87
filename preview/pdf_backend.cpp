#include "pdf_backend.h"

#include "printing/spool_file.h"
#include "printing/spooler.h"
#include "printing/work_folder.h"
#include "stream_renderer.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <cups/backend.h>
#include <cups/http.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::preview {
namespace {

constexpr std::string_view Scheme = "korvane-pdf";
constexpr std::size_t MaxTitleBytes = 80;

constexpr std::size_t Megabyte = 1 << 20;

volatile std::sig_atomic_t cancelled = 0;

// A job larger than its queue allows: it fails without any file, and the queue goes on.
class JobTooLarge : public RenderError {
public:
    using RenderError::RenderError;
};

std::optional<std::size_t> positiveNumber(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value == 0 ||
        value > SIZE_MAX / Megabyte) {
        return std::nullopt;
    }
    return value;
}

// CUPS sends SIGTERM when the job is cancelled: stop reading so that nothing half-made is left.
void watchForCancel() {
    struct sigaction action {};
    action.sa_handler = [](int) { cancelled = 1; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr); // no SA_RESTART: a blocked read returns at once
}

void applyOption(PdfQueue& queue, std::string_view name, std::string_view value) {
    if (name == "paper" && paperByName(value)) {
        queue.settings.paper = *paperByName(value);
    } else if (name == "charset" && characterTableByNumber(value)) {
        queue.settings.characterTable = characterTableByNumber(value);
    } else if (name == "prn" && (value == "yes" || value == "no")) {
        queue.keepRaw = value == "yes";
    } else if (name == "max-pages" && positiveNumber(value)) {
        queue.maxPages = *positiveNumber(value);
    } else if (name == "max-size" && positiveNumber(value)) {
        queue.maxSizeMegabytes = *positiveNumber(value);
    } else {
        throw RenderError("unknown device URI option '" + std::string(name) + "=" + std::string(value) +
                          "' (paper=" + std::string(PaperNames) + ", charset=" +
                          std::string(CharacterTableNames) + ", prn=yes|no, max-pages=N, max-size=MB)");
    }
}

void checkPages(const PdfQueue& queue, std::size_t pages) {
    if (pages > queue.maxPages) {
        throw JobTooLarge("the job exceeds this queue's limit of " + std::to_string(queue.maxPages) +
                          " pages (max-pages)");
    }
}

// Empty when the backend can make files in folder, else the reason why not.
std::string folderProblem(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return "not a folder";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    return {};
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
    if (const std::string problem = folderProblem(queue.folder); !problem.empty()) {
        std::fprintf(errorStream, "ERROR: Cannot write PDF files to %s: %s\n", queue.folder.c_str(),
                     problem.c_str());
        return CUPS_BACKEND_STOP;
    }
    // The scheduler's umask would keep the PDFs from everyone but lp; the folder's own
    // permissions say who may read them.
    ::umask(022);
    // Files of jobs that were killed before they could clear up.
    clearStaleWorkFolders(queue.folder);
    try {
        watchForCancel();
        Input input(arguments);
        // The job is written into a work folder of its own and published under its name at the
        // end, so that a job that fails leaves nothing and no job replaces another's files.
        const WorkFolder work(queue.folder);
        std::vector<std::string> files = {"job.pdf"};
        StreamRenderer renderer(work.pathOf(files.back()), queue.settings);
        std::unique_ptr<SpoolFile> raw;
        if (queue.keepRaw) {
            files.push_back("job.prn");
            raw = openSpoolFile(work.pathOf(files.back()));
        }
        std::fprintf(errorStream, "INFO: Rendering job %s\n", arguments[0].c_str());
        std::fflush(errorStream);
        std::size_t size = 0;
        for (std::string_view piece; !(piece = input.read()).empty();) {
            size += piece.size();
            if (size > queue.maxSizeMegabytes * Megabyte) {
                throw JobTooLarge("the job exceeds this queue's limit of " +
                                  std::to_string(queue.maxSizeMegabytes) + " MB (max-size)");
            }
            renderer.write(piece);
            checkPages(queue, renderer.pages());
            if (raw) {
                raw->write(piece);
            }
        }
        const std::size_t pages = renderer.finish();
        checkPages(queue, pages);
        if (raw) {
            raw->deliver();
        }
        const std::string stem = work.publishBeside(files, queue.folder + "/job-" + arguments[0] + "-" +
                                                               safeFileTitle(arguments[2]));
        std::fprintf(errorStream, "INFO: Wrote %zu page%s to %s.pdf\n", pages, pages == 1 ? "" : "s",
                     stem.c_str());
        return CUPS_BACKEND_OK;
    } catch (const JobTooLarge& error) {
        std::fprintf(errorStream, "ERROR: Cannot render the job to PDF: %s\n", error.what());
        return CUPS_BACKEND_CANCEL;
    } catch (const std::exception& error) {
        std::fprintf(errorStream, "ERROR: Cannot render the job to PDF: %s\n", error.what());
        return cancelled != 0 ? CUPS_BACKEND_OK : CUPS_BACKEND_FAILED;
    }
}

} // namespace

PdfQueue parseDeviceUri(const std::string& uri) {
    if (uri.size() <= Scheme.size() + 1) {
        throw RenderError("'" + uri + "' needs a folder: korvane-pdf:/FOLDER");
    }
    // The options start at the first '?' as written: one decoded from %3F belongs to the folder.
    const std::size_t query = uri.find('?');
    const std::string address = uri.substr(0, query);
    std::string_view options =
        query == std::string::npos ? std::string_view{} : std::string_view(uri).substr(query + 1);
    // httpSeparateURI cuts what does not fit its buffers without a word: the folder's buffer is as
    // long as the address, which decoding never lengthens; a longer scheme or host is refused anyway.
    char scheme[32];
    char userPassword[256];
    char host[256];
    std::vector<char> resource(address.size() + 1);
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_MOST, address.c_str(), scheme, sizeof scheme, userPassword,
                        sizeof userPassword, host, sizeof host, &port, resource.data(),
                        static_cast<int>(resource.size())) < HTTP_URI_STATUS_OK ||
        Scheme != scheme) {
        throw RenderError("'" + uri + "' is not a device URI of the form korvane-pdf:/FOLDER");
    }
    if (host[0] != '\0') {
        throw RenderError("'" + uri +
                          "' names a host; korvane-pdf writes to a local folder: korvane-pdf:/FOLDER");
    }
    PdfQueue queue;
    std::string_view path = resource.data();
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (path.empty() || path.front() != '/') {
        throw RenderError("'" + uri + "' needs a folder: korvane-pdf:/FOLDER");
    }
    queue.folder = std::string(path);
    while (!options.empty()) {
        const std::size_t end = options.find('&');
        const std::string_view option = options.substr(0, end);
        const std::size_t equals = option.find('=');
        applyOption(queue, option.substr(0, equals),
                    equals == std::string_view::npos ? std::string_view{} : option.substr(equals + 1));
        options = end == std::string_view::npos ? std::string_view{} : options.substr(end + 1);
    }
    return queue;
}

std::string safeFileTitle(std::string_view title) {
    if (const std::size_t slash = title.find_last_of('/');
        slash != std::string_view::npos && slash + 1 < title.size()) {
        title.remove_prefix(slash + 1); // a printed file's name with its folders
    }
    std::string safe;
    for (const char byte : title) {
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || byte == '_';
        if (kept) {
            safe += byte;
        } else if (safe.empty() || safe.back() != '_') {
            safe += '_';
        }
    }
    const std::size_t start = safe.find_first_not_of("._");
    safe.erase(0, start == std::string::npos ? safe.size() : start);
    if (safe.size() > MaxTitleBytes) {
        safe.resize(MaxTitleBytes);
    }
    while (!safe.empty() && safe.back() == '_') {
        safe.pop_back();
    }
    return safe.empty() ? "untitled" : safe;
}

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
