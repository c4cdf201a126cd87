#include "durable_files.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <system_error>
#include <unistd.h>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what, const fs::path& file, int error) {
    throw fs::filesystem_error(what, file, std::error_code(error, std::generic_category()));
}

class Descriptor {
public:
    Descriptor(const fs::path& file, int flags, mode_t mode = 0)
        : fd_(::open(file.c_str(), flags | O_CLOEXEC, mode)) {
        if (fd_ < 0) {
            fail("open", file, errno);
        }
    }
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

void sync(const Descriptor& descriptor, const fs::path& file) {
    if (::fsync(descriptor.get()) != 0) {
        fail("fsync", file, errno);
    }
}

// A rename or removal lasts once the folder that holds the name is synced.
void syncFolderOf(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    sync(Descriptor(folder, O_RDONLY | O_DIRECTORY), folder);
}

void writeAll(const Descriptor& descriptor, const fs::path& file, std::string_view bytes) {
    for (std::string_view rest = bytes; !rest.empty();) {
        const ssize_t written = ::write(descriptor.get(), rest.data(), rest.size());
        if (written < 0 && errno != EINTR) {
            fail("write", file, errno);
        }
        rest.remove_prefix(written > 0 ? static_cast<std::size_t>(written) : 0);
    }
}

} // namespace

void writeDurably(const fs::path& file, std::string_view bytes) {
    const fs::path temporary = unfinishedWriteOf(file);
    {
        const Descriptor descriptor(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        writeAll(descriptor, temporary, bytes);
        sync(descriptor, temporary);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        fail("rename", file, errno);
    }
    syncFolderOf(file);
}

void renameDurably(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        // Some file systems (network ones) cannot promise no replacing; only this program writes the
        // targets, so a look first does the same there.
        if (errno != EINVAL) {
            fail("rename", from, errno);
        }
        if (::access(to.c_str(), F_OK) == 0) {
            fail("rename", to, EEXIST);
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            fail("rename", from, errno);
        }
    }
    syncFolderOf(to);
    if (from.parent_path() != to.parent_path()) {
        syncFolderOf(from);
    }
}

void removeDurably(const fs::path& file) {
    if (::unlink(file.c_str()) != 0) {
        if (errno == ENOENT) {
            return;
        }
        fail("unlink", file, errno);
    }
    syncFolderOf(file);
}

struct GrowingFile::Handle {
    explicit Handle(const fs::path& file) : descriptor(file, O_WRONLY | O_CREAT | O_TRUNC, 0644) {}
    Descriptor descriptor;
};

GrowingFile::GrowingFile(const fs::path& file) : file_(file), handle_(std::make_unique<Handle>(file)) {}

GrowingFile::~GrowingFile() = default;

void GrowingFile::append(std::string_view bytes) {
    writeAll(handle_->descriptor, file_, bytes);
}

void GrowingFile::finish() {
    sync(handle_->descriptor, file_);
    handle_.reset();
}

} // namespace korvane::watch
