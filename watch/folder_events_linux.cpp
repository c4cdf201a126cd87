#include "folder_events.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>

namespace korvane::watch {

struct FolderEvents::State {
    int descriptor = -1;
    std::vector<int> watches; // by folder index
};

namespace {

// The events that can make a file ready or take it away. A close after writing and a name renamed in
// mark a finished writer; a change or a new name starts or restarts the settle time.
constexpr std::uint32_t WatchedEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_DELETE | IN_MOVED_FROM;

} // namespace

FolderEvents::FolderEvents(const std::vector<std::filesystem::path>& folders)
    : state_(std::make_unique<State>()) {
    state_->descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (state_->descriptor < 0) {
        throw std::system_error(errno, std::generic_category(), "inotify");
    }
    for (const auto& folder : folders) {
        const int watch = ::inotify_add_watch(state_->descriptor, folder.c_str(), WatchedEvents | IN_ONLYDIR);
        if (watch < 0) {
            const int error = errno;
            ::close(state_->descriptor);
            throw std::system_error(error, std::generic_category(), folder.string());
        }
        state_->watches.push_back(watch);
    }
}

FolderEvents::~FolderEvents() {
    ::close(state_->descriptor);
}

std::vector<FolderEvents::Change> FolderEvents::wait(std::chrono::milliseconds timeout, bool& lost) {
    lost = false;
    std::vector<Change> changes;
    pollfd ready{state_->descriptor, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(std::max<long long>(timeout.count(), 0))) <= 0) {
        return changes;
    }
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(state_->descriptor, buffer, sizeof buffer);
        if (count <= 0) {
            return changes;
        }
        for (const char* at = buffer; at < buffer + count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                lost = true;
                continue;
            }
            for (std::size_t folder = 0; folder < state_->watches.size(); ++folder) {
                if (state_->watches[folder] == event->wd && event->len > 0) {
                    changes.push_back({folder, event->name});
                }
            }
        }
    }
}

} // namespace korvane::watch
