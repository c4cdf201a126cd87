#include "spool_file.h"
#include "spooler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {
namespace {

[[noreturn]] void fail(const std::string& what) {
    throw SpoolerError(what + ": " + std::strerror(errno));
}

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int value) : value_(value) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return value_; }
    void reset(int value = -1) {
        if (value_ > 2) {
            ::close(value_);
        }
        value_ = value;
    }

private:
    int value_ = -1;
};

void writeAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("write");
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

// The job's bytes collect in a spool file. A regular (or not yet existing) target gets the spool
// file renamed over it at the end; standard output and devices get the spool file's bytes copied.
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
                fail("cannot replace " + path);
            }
            spoolPath.clear();
            spool.reset();
            return;
        }
        if (::lseek(spool.get(), 0, SEEK_SET) != 0) {
            fail("lseek");
        }
        std::string block(1 << 16, '\0');
        for (;;) {
            const ssize_t count = ::read(spool.get(), block.data(), block.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                fail("read");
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
            spoolPath.clear();
        }
    }

    void openSpoolBeside(const std::filesystem::path& finalPath) {
        std::string hiddenName = finalPath.filename().string();
        hiddenName.insert(0, 1, '.');
        hiddenName.append(".XXXXXX");
        std::string pattern = (finalPath.parent_path() / hiddenName).string();
        spool.reset(::mkstemp(pattern.data()));
        if (spool.get() < 0) {
            fail("cannot create a file beside " + path);
        }
        spoolPath = pattern;
        struct stat existing {};
        const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
        ::fchmod(spool.get(), mode);
    }

    void openAnonymousSpool() {
        std::FILE* file = std::tmpfile();
        if (file == nullptr) {
            fail("cannot create a spool file");
        }
        spool.reset(::dup(::fileno(file)));
        std::fclose(file);
        if (spool.get() < 0) {
            fail("cannot create a spool file");
        }
    }

    void open(const std::string& name) {
        path = name;
        if (name == "-") {
            destination.reset(STDOUT_FILENO);
            openAnonymousSpool();
            return;
        }
        std::error_code error;
        const auto status = std::filesystem::status(name, error); // a missing file is no error here
        error.clear();
        if (std::filesystem::is_directory(status)) {
            errno = EISDIR;
            fail(name);
        }
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            destination.reset(::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
            if (destination.get() < 0) {
                fail(name);
            }
            openAnonymousSpool();
            return;
        }
        // Follow a symbolic link so that the file it names is replaced, not the link.
        const auto target = std::filesystem::exists(status) ? std::filesystem::canonical(name, error)
                                                            : std::filesystem::path(name);
        if (error) {
            errno = error.value();
            fail(name);
        }
        path = target.string();
        openSpoolBeside(target);
    }

    std::string path;       // where the bytes go in the end
    std::string spoolPath;  // empty when the spool file is anonymous
    Descriptor destination; // standard output or a device; unused for a renamed spool file
    Descriptor spool;
};

} // namespace

std::unique_ptr<SpoolFile> openSpoolFile(const std::string& target) {
    return std::make_unique<PosixSpoolFile>(target);
}

} // namespace korvane
