#include "in_out_error.h"
#include "input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {
namespace {

// Windows error codes, so that messages read the same on every platform.
constexpr std::int32_t ErrorSharingViolation = 32;
constexpr std::int32_t ErrorGenFailure = 31;
constexpr std::int32_t ErrorFileChanged = 1006; // ERROR_FILE_INVALID: the file was altered from outside

std::int32_t windowsCodeFor(int error) {
    switch (error) {
    case ENOENT:
        return 2; // ERROR_FILE_NOT_FOUND
    case ENOTDIR:
        return 3; // ERROR_PATH_NOT_FOUND
    case EMFILE:
    case ENFILE:
        return 4; // ERROR_TOO_MANY_OPEN_FILES
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5; // ERROR_ACCESS_DENIED
    case EAGAIN:
    case ETXTBSY:
        return ErrorSharingViolation;
    case EROFS:
        return 19; // ERROR_WRITE_PROTECT
    case EINVAL:
        return 87; // ERROR_INVALID_PARAMETER
    case ENOSPC:
        return 112; // ERROR_DISK_FULL
    case ENAMETOOLONG:
        return 206; // ERROR_FILENAME_EXCED_RANGE
    case EIO:
        return 1117; // ERROR_IO_DEVICE
    default:
        return ErrorGenFailure;
    }
}

[[noreturn]] void throwLastError() {
    const int error = errno;
    throw EInOutError(windowsCodeFor(error), std::strerror(error));
}

// A regular file's size and modification time: when either changes, someone wrote to the file.
struct Version {
    off_t size = 0;
    timespec modified{};

    explicit Version(const struct stat& status) : size(status.st_size), modified(status.st_mtim) {}
    bool operator==(const Version& other) const {
        return size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

struct stat statusOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        throwLastError();
    }
    return status;
}

class PosixInputFile final : public InputFile {
public:
    explicit PosixInputFile(int descriptor) : descriptor_(descriptor) {}
    ~PosixInputFile() override {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    PosixInputFile(const PosixInputFile&) = delete;
    PosixInputFile& operator=(const PosixInputFile&) = delete;

    // From now on a change to the file fails the next read.
    void watchForChanges() {
        if (const struct stat status = statusOf(descriptor_); S_ISREG(status.st_mode)) {
            opened_.emplace(status);
        }
    }

    std::size_t read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t count = ::read(descriptor_, buffer, size);
            if (count >= 0) {
                requireUnchanged();
                return static_cast<std::size_t>(count);
            }
            if (errno != EINTR) {
                throwLastError();
            }
        }
    }

    std::uint64_t size() override { return static_cast<std::uint64_t>(statusOf(descriptor_).st_size); }

    void close() override {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0 && errno != EINTR) {
            throwLastError();
        }
    }

private:
    // The read lock is only advisory: a writer that ignores it can cut, grow or rewrite the file under
    // the job, which would print a mix of old and new text. Such a file fails like a refused read.
    void requireUnchanged() {
        if (opened_ && !(Version(statusOf(descriptor_)) == *opened_)) {
            throw EInOutError(ErrorFileChanged);
        }
    }

    int descriptor_;
    std::optional<Version> opened_; // only regular files have a size and a time that mean this
};

// Stands in for "share for reading only": a read lock that a writer's lock conflicts with.
// Open-file-description locks belong to this open, not to the process, and go with its close.
void lockForReadingOnly(int descriptor) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0) {
        return;
    }
    const int error = errno;
    ::close(descriptor);
    if (error == EAGAIN || error == EACCES) {
        throw EInOutError(ErrorSharingViolation);
    }
    throw EInOutError(windowsCodeFor(error), std::strerror(error));
}

} // namespace

std::unique_ptr<InputFile> openInputFile(const std::string& fileName) {
    int descriptor = -1;
    do {
        descriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        throwLastError();
    }
    lockForReadingOnly(descriptor);
    auto file = std::make_unique<PosixInputFile>(descriptor);
    file->watchForChanges();
    return file;
}

bool IsExistingFile(const std::string& fileName) {
    struct stat status {};
    return !fileName.empty() && ::stat(fileName.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

} // namespace korvane
