#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korvane::watch {

// The system's notifications of changes in the watched folders (inotify, ReadDirectoryChangesW).
class FolderEvents {
public:
    struct Change {
        std::size_t folder = 0; // index into the folders given
        std::string name;
    };

    // Throws std::system_error when a folder cannot be watched.
    explicit FolderEvents(const std::vector<std::filesystem::path>& folders);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // Waits at most timeout for changes and returns the names that changed (names may repeat).
    // lost is set when the system dropped notifications: then only a scan finds everything. Returns
    // early, with nothing, when a signal arrives.
    std::vector<Change> wait(std::chrono::milliseconds timeout, bool& lost);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace korvane::watch
