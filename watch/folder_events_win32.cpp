#include "folder_events.h"

#include <algorithm>
#include <system_error>
#include <windows.h>

namespace korvane::watch {
namespace {

// A new name, a rename in either direction, a removal, and a change of size or time: each starts or
// restarts a file's settle time, or takes the file away.
constexpr DWORD WatchedChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;
// Below 64 KiB, as a folder on a network share allows.
constexpr DWORD BufferBytes = 32 * 1024;

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

} // namespace

// One outstanding ReadDirectoryChangesW per folder, all completing on one port, keyed by the folder's
// index.
struct FolderEvents::State {
    struct Watch {
        HANDLE folder = INVALID_HANDLE_VALUE;
        OVERLAPPED overlapped{};
        std::vector<DWORD> buffer = std::vector<DWORD>(BufferBytes / sizeof(DWORD)); // DWORD-aligned
        bool armed = false;
    };

    ~State() {
        for (Watch& watch : watches) {
            if (watch.armed) {
                // The system writes into the buffer until the cancelled read has completed.
                DWORD ignored = 0;
                CancelIoEx(watch.folder, &watch.overlapped);
                GetOverlappedResult(watch.folder, &watch.overlapped, &ignored, TRUE);
            }
            if (watch.folder != INVALID_HANDLE_VALUE) {
                CloseHandle(watch.folder);
            }
        }
        if (port != nullptr) {
            CloseHandle(port);
        }
    }

    // Asks for the next changes; false when the folder can be watched no longer (removed, say).
    static bool arm(Watch& watch) {
        watch.overlapped = OVERLAPPED{};
        watch.armed = ReadDirectoryChangesW(watch.folder, watch.buffer.data(), BufferBytes, FALSE,
                                            WatchedChanges, nullptr, &watch.overlapped, nullptr) != FALSE;
        return watch.armed;
    }

    HANDLE port = nullptr;
    std::vector<Watch> watches; // by folder index; never resized once reads are outstanding
};

FolderEvents::FolderEvents(const std::vector<std::filesystem::path>& folders)
    : state_(std::make_unique<State>()) {
    state_->watches.resize(folders.size());
    state_->port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    if (state_->port == nullptr) {
        fail("CreateIoCompletionPort");
    }
    for (std::size_t index = 0; index < folders.size(); ++index) {
        State::Watch& watch = state_->watches[index];
        watch.folder = CreateFileW(folders[index].c_str(), FILE_LIST_DIRECTORY,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        if (watch.folder == INVALID_HANDLE_VALUE ||
            CreateIoCompletionPort(watch.folder, state_->port, index, 0) == nullptr || !State::arm(watch)) {
            fail(folders[index].string());
        }
    }
}

FolderEvents::~FolderEvents() = default;

std::vector<FolderEvents::Change> FolderEvents::wait(std::chrono::milliseconds timeout, bool& lost) {
    lost = false;
    std::vector<Change> changes;
    auto waitFor = static_cast<DWORD>(std::clamp<long long>(timeout.count(), 0, INFINITE - 1));
    DWORD bytes = 0;
    ULONG_PTR index = 0;
    OVERLAPPED* overlapped = nullptr;
    // The first completion is waited for, the rest are taken as they are.
    while (GetQueuedCompletionStatus(state_->port, &bytes, &index, &overlapped, waitFor) ||
           overlapped != nullptr) {
        waitFor = 0;
        State::Watch& watch = state_->watches[index];
        watch.armed = false;
        // No bytes: more changed than the buffer held, and the system kept none of it.
        lost = lost || bytes == 0;
        const auto* at = reinterpret_cast<const BYTE*>(watch.buffer.data());
        for (DWORD offset = 0; bytes != 0 && offset < bytes;) {
            const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at + offset);
            const std::wstring name(notice->FileName, notice->FileNameLength / sizeof(WCHAR));
            changes.push_back({index, std::filesystem::path(name).string()});
            if (notice->NextEntryOffset == 0) {
                break;
            }
            offset += notice->NextEntryOffset;
        }
        if (!State::arm(watch)) {
            lost = true; // the scan reports what became of the folder
        }
    }
    return changes;
}

} // namespace korvane::watch
