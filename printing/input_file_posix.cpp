#include "in_out_error.h"
#include "input_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {
namespace {

// Windows error codes, so that messages read the same on every platform.
constexpr std::int32_t ErrorSharingViolation = 32;
constexpr std::int32_t ErrorGenFailure = 31;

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
    throw EInOutError(windowsCodeFor(errno));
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

    // Hands out the reader's small blocks from a larger read-ahead: one system call per 128 bytes
    // would cost more than the whole rest of a job.
    std::size_t read(char* buffer, std::size_t size) override {
        if (aheadPosition_ == aheadFill_) {
            aheadFill_ = readFromSystem(ahead_.data(), ahead_.size());
            aheadPosition_ = 0;
        }
        const std::size_t count = std::min(size, aheadFill_ - aheadPosition_);
        std::copy_n(ahead_.data() + aheadPosition_, count, buffer);
        aheadPosition_ += count;
        return count;
    }

    std::uint64_t size() override {
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0) {
            throwLastError();
        }
        return static_cast<std::uint64_t>(status.st_size);
    }

    void close() override {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0 && errno != EINTR) {
            throwLastError();
        }
    }

private:
    std::size_t readFromSystem(char* buffer, std::size_t size) {
        for (;;) {
            const ssize_t count = ::read(descriptor_, buffer, size);
            if (count >= 0) {
                return static_cast<std::size_t>(count);
            }
            if (errno != EINTR) {
                throwLastError();
            }
        }
    }

    int descriptor_;
    std::array<char, 1 << 16> ahead_{};
    std::size_t aheadPosition_ = 0;
    std::size_t aheadFill_ = 0;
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
    throw EInOutError(windowsCodeFor(error));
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
    return std::make_unique<PosixInputFile>(descriptor);
}

bool IsExistingFile(const std::string& fileName) {
    struct stat status {};
    return !fileName.empty() && ::stat(fileName.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

} // namespace korvane
