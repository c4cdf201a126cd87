#include "pdf_queue.h"

#include "printing/spool_file.h"
#include "stream_renderer.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cups/http.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvane::preview {
namespace {

constexpr std::string_view Scheme = "korvane-pdf";
constexpr std::size_t MaxTitleBytes = 80;
constexpr std::size_t Megabyte = 1 << 20;

std::optional<std::size_t> positiveNumber(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value == 0 ||
        value > SIZE_MAX / Megabyte) {
        return std::nullopt;
    }
    return value;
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

std::string pdfFolderProblem(const std::string& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        return std::strerror(errno);
    }
    if (S_ISLNK(status.st_mode)) {
        return "a symbolic link, which is not followed";
    }
    if (!S_ISDIR(status.st_mode)) {
        return "not a folder";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    return {};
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

PdfJob::PdfJob(const PdfQueue& queue) : queue_(queue) {
    clearStaleWorkFolders(queue_.folder);
    work_ = std::make_unique<WorkFolder>(queue_.folder);
    renderer_ = std::make_unique<StreamRenderer>(work_->pathOf("job.pdf"), queue_.settings);
    if (queue_.keepRaw) {
        raw_ = openSpoolFile(work_->pathOf("job.prn"));
    }
}

PdfJob::~PdfJob() = default;

void PdfJob::write(std::string_view bytes) {
    size_ += bytes.size();
    if (size_ > queue_.maxSizeMegabytes * Megabyte) {
        throw PdfJobTooLarge("the job exceeds this queue's limit of " +
                             std::to_string(queue_.maxSizeMegabytes) + " MB (max-size)");
    }
    renderer_->write(bytes);
    pages_ = renderer_->pages();
    checkPages(pages_);
    if (raw_) {
        raw_->write(bytes);
    }
}

std::string PdfJob::publish(std::string_view jobId, std::string_view title) {
    pages_ = renderer_->finish();
    checkPages(pages_);
    std::vector<std::string> files = {"job.pdf"};
    if (raw_) {
        raw_->deliver();
        files.push_back("job.prn");
    }
    return work_->publishBeside(files,
                                queue_.folder + "/job-" + std::string(jobId) + "-" + safeFileTitle(title));
}

void PdfJob::checkPages(std::size_t pages) const {
    if (pages > queue_.maxPages) {
        throw PdfJobTooLarge("the job exceeds this queue's limit of " + std::to_string(queue_.maxPages) +
                             " pages (max-pages)");
    }
}

} // namespace korvane::preview
