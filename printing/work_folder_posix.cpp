#include "spooler.h"
#include "work_folder.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korvane {
namespace {

constexpr std::string_view Prefix = ".korvane-job-";
constexpr int MaxNumber = 10000;

// The work folder a signal handler removes; a plain pointer, so that the handler may read it.
std::atomic<const char*> workFolderForSignal{nullptr};

[[noreturn]] void fail(const std::string& what) {
    throw SpoolerError(what + ": " + std::strerror(errno));
}

// Removes the files in folder and the folder itself, with async-signal-safe calls only: the
// folder holds files, never folders.
void removeFolder(const char* folder) noexcept {
    const int descriptor = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0) {
        alignas(8) char entries[4096];
        for (long size; (size = ::syscall(SYS_getdents64, descriptor, entries, sizeof entries)) > 0;) {
            for (long offset = 0; offset < size;) {
                // struct linux_dirent64: inode, offset, record length, type, then the name.
                unsigned short length = 0;
                std::memcpy(&length, entries + offset + 16, sizeof length);
                const char* name = entries + offset + 19;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
                    ::unlinkat(descriptor, name, 0);
                }
                offset += length;
            }
        }
        ::close(descriptor);
    }
    ::rmdir(folder);
}

// Moves from to to unless to exists (EEXIST then); where the file system cannot say so in one call,
// a second link and the removal of the first do the same.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
        return -1;
    }
    ::unlink(from.c_str());
    return 0;
}

std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

} // namespace

WorkFolder::WorkFolder(const std::string& folder) {
    // A stale-folder clearing that ran between making and locking removed it: make another.
    for (;;) {
        std::string pattern = folder + "/" + std::string(Prefix) + "XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            fail(folder);
        }
        lock_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock_ < 0) {
            fail(pattern);
        }
        struct stat status {};
        if (::flock(lock_, LOCK_EX) == 0 && ::fstat(lock_, &status) == 0 && status.st_nlink > 0) {
            path_ = pattern;
            break;
        }
        ::close(lock_);
    }
    const char* none = nullptr;
    workFolderForSignal.compare_exchange_strong(none, path_.c_str());
}

WorkFolder::~WorkFolder() {
    removeFolder(path_.c_str());
    const char* mine = path_.c_str();
    workFolderForSignal.compare_exchange_strong(mine, nullptr);
    ::close(lock_);
}

std::string WorkFolder::pathOf(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

void WorkFolder::publishReplacing(std::string_view name, const std::string& target) const {
    if (::rename(pathOf(name).c_str(), target.c_str()) != 0) {
        fail(target);
    }
}

std::string WorkFolder::publishBeside(const std::vector<std::string>& names, const std::string& stem) const {
    for (int number = 1; number <= MaxNumber; ++number) {
        const std::string candidate = number == 1 ? stem : stem + "-" + std::to_string(number);
        std::size_t moved = 0;
        for (; moved < names.size(); ++moved) {
            if (moveWithoutReplacing(pathOf(names[moved]), candidate + extensionOf(names[moved])) != 0) {
                break;
            }
        }
        if (moved == names.size()) {
            return candidate;
        }
        const int error = errno;
        // Back into the work folder, so that a next try or the clearing finds them there.
        for (std::size_t back = 0; back < moved; ++back) {
            ::rename((candidate + extensionOf(names[back])).c_str(), pathOf(names[back]).c_str());
        }
        if (error != EEXIST) {
            errno = error;
            fail(candidate + extensionOf(names[moved]));
        }
    }
    errno = EEXIST;
    fail(stem);
}

void clearStaleWorkFolders(const std::string& folder) noexcept {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (std::string_view(entry->d_name).substr(0, Prefix.size()) != Prefix) {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        struct stat status {};
        // Held while removing, so that a job that made this folder but had not locked it yet finds
        // it gone and makes another.
        if (::fstat(descriptor, &status) == 0 && status.st_uid == ::geteuid() &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            removeFolder(path.c_str());
        }
        ::close(descriptor);
    }
    ::closedir(listing);
}

void removeWorkFolderForSignal() noexcept {
    if (const char* path = workFolderForSignal.load(); path != nullptr) {
        removeFolder(path);
    }
}

} // namespace korvane
