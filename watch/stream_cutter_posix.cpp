#include "durable_files.h"
#include "stream_cutter.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view PartPrefix = ".stream-";
constexpr char FormFeed = '\x0C';

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

StreamCutter::StreamCutter(std::string source, fs::path folder, std::chrono::milliseconds idle)
    : source_(std::move(source)), folder_(std::move(folder)), idle_(idle) {}

fs::path defaultStreamFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = state != nullptr && *state == '/' ? fs::path(state)
                          : home != nullptr                 ? fs::path(home) / ".local" / "state"
                                                            : fs::temp_directory_path();
    return base / "korvane-watch" / "stream";
}

void StreamCutter::recoverUnfinished() {
    for (const auto& file : fs::directory_iterator(folder_)) {
        const std::string name = file.path().filename().string();
        if (name.rfind(PartPrefix, 0) == 0 && file.is_regular_file() && file.file_size() > 0) {
            renameDurably(file.path(), folder_ / ("stream-" + timestamp() + "-recovered-" +
                                                  name.substr(PartPrefix.size())));
        } else if (name.rfind(PartPrefix, 0) == 0) {
            removeDurably(file.path());
        }
    }
}

void StreamCutter::run() {
    if (source_ == "-") {
        readFrom(STDIN_FILENO);
        cut();
        return;
    }
    for (;;) {
        const int descriptor = ::open(source_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (descriptor < 0) {
            fail(source_);
        }
        struct stat status {};
        const bool pipe = ::fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode);
        try {
            readFrom(descriptor);
        } catch (...) {
            ::close(descriptor);
            throw;
        }
        ::close(descriptor);
        cut();
        if (!pipe) {
            return;
        }
    }
}

void StreamCutter::readFrom(int descriptor) {
    char buffer[64 * 1024];
    for (;;) {
        std::chrono::milliseconds wait(-1);
        if (job_ >= 0) {
            wait = endsWithFormFeed_ ? std::max(idle_ / 10, std::chrono::milliseconds(100)) : idle_;
        }
        pollfd ready{descriptor, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(wait.count()));
        if (polled < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(source_);
        }
        if (polled == 0) {
            cut();
            continue;
        }
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            fail(source_);
        }
        if (count == 0) {
            return;
        }
        if (job_ < 0) {
            jobFile_ = folder_ / (std::string(PartPrefix) + std::to_string(::getpid()) + "-" +
                                  std::to_string(++sequence_));
            job_ = ::open(jobFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (job_ < 0) {
                fail(jobFile_.string());
            }
        }
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::write(job_, buffer + done, static_cast<std::size_t>(count - done));
            if (written < 0 && errno != EINTR) {
                fail(jobFile_.string());
            }
            done += written > 0 ? written : 0;
        }
        endsWithFormFeed_ = buffer[count - 1] == FormFeed;
    }
}

void StreamCutter::cut() {
    if (job_ < 0) {
        return;
    }
    if (::fsync(job_) != 0) {
        fail(jobFile_.string());
    }
    ::close(job_);
    job_ = -1;
    endsWithFormFeed_ = false;
    renameDurably(jobFile_, folder_ / ("stream-" + timestamp() + "-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(sequence_) + ".txt"));
}

} // namespace korvane::watch
