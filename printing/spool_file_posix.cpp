#include "spool_file_posix.h"

#include "spool_file.h"
#include "spooler.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {
namespace {

// The spool file a signal handler removes; a plain pointer, so that the handler may read it.
std::atomic<const char*> spoolPathForSignal{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

[[noreturn]] void fail() {
    throw SpoolerError(std::strerror(errno));
}

[[noreturn]] void fail(int error) {
    errno = error;
    fail();
}

class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return value_; }
    void reset(int value = -1) {
        if (value_ >= 0) {
            ::close(value_);
        }
        value_ = value;
    }

private:
    int value_ = -1;
};

// Holds back every signal while a spool file is made and announced, so that no handler finds it
// made but not yet announced.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

void writeAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail();
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The descriptor that names such as /dev/stdout and /proc/self/fd/1 stand for: those reach the
// file through a new open, which would lose an appending descriptor's place.
std::optional<int> descriptorNamedBy(const std::string& name) {
    if (name == "/dev/stdin" || name == "/dev/stdout" || name == "/dev/stderr") {
        return name == "/dev/stdin" ? 0 : name == "/dev/stdout" ? 1 : 2;
    }
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        if (name.starts_with(folder)) {
            int descriptor = -1;
            const char* first = name.data() + folder.size();
            const char* last = name.data() + name.size();
            const auto [end, error] = std::from_chars(first, last, descriptor);
            if (error == std::errc{} && end == last && first != last) {
                return descriptor;
            }
        }
    }
    return std::nullopt;
}

// Gives a replacing file the replaced one's owner and group where the caller may, else leaves the
// caller's own. The mode is set afterwards: a change of owner may clear it.
void takeOwnership(int descriptor, const struct stat& original) {
    const bool taken = ::fchown(descriptor, original.st_uid, original.st_gid) == 0 ||
                       ::fchown(descriptor, static_cast<uid_t>(-1), original.st_gid) == 0;
    static_cast<void>(taken);
}

// The job's bytes collect in a spool file. A regular (or not yet existing) target gets the spool
// file renamed over it at the end; standard output, open descriptors and devices get the spool
// file's bytes copied.
class PosixSpoolFile final : public SpoolFile {
public:
    explicit PosixSpoolFile(const std::string& name) { open(name); }

    ~PosixSpoolFile() override { discardSpool(); }
    PosixSpoolFile(const PosixSpoolFile&) = delete;
    PosixSpoolFile& operator=(const PosixSpoolFile&) = delete;

    void write(std::string_view bytes) override { writeAll(spool.get(), bytes.data(), bytes.size()); }

    void deliver() override {
        if (!spoolPath.empty()) {
            if (::rename(spoolPath.c_str(), path.c_str()) != 0) {
                fail();
            }
            // A handler that runs before this finds the name gone already.
            forgetForSignal();
            spoolPath.clear();
            spool.reset();
            return;
        }
        if (::lseek(spool.get(), 0, SEEK_SET) != 0) {
            fail();
        }
        std::string block(1 << 16, '\0');
        for (;;) {
            const ssize_t count = ::read(spool.get(), block.data(), block.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                fail();
            }
            if (count == 0) {
                break;
            }
            writeAll(destination.get(), block.data(), static_cast<std::size_t>(count));
        }
        spool.reset();
    }

private:
    void discardSpool() noexcept {
        spool.reset();
        if (!spoolPath.empty()) {
            ::unlink(spoolPath.c_str());
            forgetForSignal();
            spoolPath.clear();
        }
    }

    void forgetForSignal() noexcept {
        const char* mine = spoolPath.c_str();
        spoolPathForSignal.compare_exchange_strong(mine, nullptr);
    }

    // A short hidden name beside the target, so that the longest names the folder allows still work.
    void openSpoolBeside(const std::filesystem::path& finalPath, const struct stat* replaced) {
        std::string pattern = (finalPath.parent_path() / ".korvane-XXXXXX").string();
        {
            SignalsHeld held;
            spool.reset(::mkstemp(pattern.data()));
            if (spool.get() < 0) {
                fail();
            }
            spoolPath = pattern;
            const char* none = nullptr;
            spoolPathForSignal.compare_exchange_strong(none, spoolPath.c_str());
        }
        if (replaced != nullptr) {
            takeOwnership(spool.get(), *replaced);
        }
        // Set-user-ID and set-group-ID bits are never carried over to what the job wrote.
        ::fchmod(spool.get(), replaced != nullptr ? (replaced->st_mode & 0777) : newFileMode());
    }

    void openAnonymousSpool() {
        std::FILE* file = std::tmpfile();
        if (file == nullptr) {
            fail();
        }
        spool.reset(::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0));
        std::fclose(file);
        if (spool.get() < 0) {
            fail();
        }
    }

    void openThrough(int descriptor) {
        destination.reset(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
        if (destination.get() < 0) {
            fail();
        }
        openAnonymousSpool();
    }

    void open(const std::string& name) {
        path = name;
        if (name == "-") {
            openThrough(STDOUT_FILENO);
            return;
        }
        if (const auto descriptor = descriptorNamedBy(name)) {
            openThrough(*descriptor);
            return;
        }
        struct stat existing {};
        if (::stat(name.c_str(), &existing) != 0) {
            if (errno != ENOENT) {
                fail();
            }
            openSpoolBeside(name, nullptr);
            return;
        }
        if (S_ISDIR(existing.st_mode)) {
            fail(EISDIR);
        }
        if (!S_ISREG(existing.st_mode)) {
            destination.reset(::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
            if (destination.get() < 0) {
                fail();
            }
            openAnonymousSpool();
            return;
        }
        // Follow a symbolic link so that the file it names is replaced, not the link.
        std::error_code error;
        const auto target = std::filesystem::canonical(name, error);
        if (error) {
            fail(error.value());
        }
        // Renaming over a file needs only the folder's permission; the file's own must count too.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            fail();
        }
        path = target.string();
        openSpoolBeside(target, &existing);
    }

    std::string path;       // where the bytes go in the end
    std::string spoolPath;  // empty when the spool file is anonymous
    Descriptor destination; // standard output, a descriptor or a device; unused for a renamed spool file
    Descriptor spool;
};

} // namespace

std::unique_ptr<SpoolFile> openSpoolFile(const std::string& target) {
    return std::make_unique<PosixSpoolFile>(target);
}

void removeSpoolFileForSignal() noexcept {
    if (const char* path = spoolPathForSignal.load(); path != nullptr) {
        ::unlink(path);
    }
}

} // namespace korvane
