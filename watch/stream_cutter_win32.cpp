#include "stream_cutter.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <windows.h>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view PipePrefix = "\\\\.\\pipe\\";
constexpr DWORD BufferBytes = 64 * 1024;

[[noreturn]] void fail(DWORD error, const std::string& what) {
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

bool isPipeName(const std::string& source) {
    return source.size() > PipePrefix.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, source.data(),
                          static_cast<int>(PipePrefix.size()), PipePrefix.data(),
                          static_cast<int>(PipePrefix.size())) == CSTR_EQUAL;
}

} // namespace

// No one wait covers a pipe, a device and a console alike: a thread of its own reads the handle with
// plain blocking reads and hands on what came, and the cutter waits on that with its timeout.
struct StreamInput::State {
    struct Piece {
        Got got = Got::Bytes;
        std::string bytes;
        DWORD error = ERROR_SUCCESS; // set: the read failed
    };

    ~State() {
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr && source != "-") {
            CloseHandle(handle);
        }
    }

    std::string source;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool pipe = false; // a named pipe of our own, served to one writer after another
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Piece> pieces;

    void hand(Piece piece) {
        {
            const std::lock_guard lock(mutex);
            pieces.push_back(std::move(piece));
        }
        arrived.notify_one();
    }

    // Reads until the writer or the input ends; false after a failure, which is handed on.
    bool readToEnd() {
        std::string buffer(BufferBytes, '\0');
        for (;;) {
            DWORD count = 0;
            if (!ReadFile(handle, buffer.data(), BufferBytes, &count, nullptr)) {
                const DWORD error = GetLastError();
                if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
                    return true;
                }
                hand({Got::End, {}, error});
                return false;
            }
            if (count == 0 && !pipe) {
                return true;
            }
            if (count != 0) {
                hand({Got::Bytes, buffer.substr(0, count), ERROR_SUCCESS});
            }
        }
    }

    void readAll() {
        if (!pipe) {
            if (readToEnd()) {
                hand({Got::End, {}, ERROR_SUCCESS});
            }
            return;
        }
        for (;;) {
            if (!ConnectNamedPipe(handle, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) {
                hand({Got::End, {}, GetLastError()});
                return;
            }
            if (!readToEnd()) {
                return;
            }
            DisconnectNamedPipe(handle);
            hand({Got::WriterGone, {}, ERROR_SUCCESS});
        }
    }
};

StreamInput::StreamInput(const std::string& source) : state_(std::make_shared<State>()) {
    State& state = *state_;
    state.source = source;
    if (source == "-") {
        state.handle = GetStdHandle(STD_INPUT_HANDLE);
    } else if (isPipeName(source)) {
        // The writer (an emulator's printer port) connects to a pipe that this program serves; one that
        // exists already belongs to another program.
        state.pipe = true;
        state.handle =
            CreateNamedPipeA(source.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                             0, BufferBytes, 0, nullptr);
    } else {
        state.handle = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (state.handle == INVALID_HANDLE_VALUE || state.handle == nullptr) {
        fail(GetLastError(), source);
    }
    // The reader may outlive this object, as a blocking read cannot be called off everywhere: it keeps
    // the state, and with it the handle, for as long as it runs.
    std::thread([shared = state_] { shared->readAll(); }).detach();
}

StreamInput::~StreamInput() = default;

StreamInput::Got StreamInput::read(std::string& bytes, std::optional<std::chrono::milliseconds> wait) {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    const auto anything = [&] { return !state.pieces.empty(); };
    if (!wait) {
        state.arrived.wait(lock, anything);
    } else if (!state.arrived.wait_for(lock, *wait, anything)) {
        return Got::Idle;
    }
    State::Piece piece = std::move(state.pieces.front());
    state.pieces.pop_front();
    if (piece.error != ERROR_SUCCESS) {
        fail(piece.error, state.source);
    }
    bytes = std::move(piece.bytes);
    return piece.got;
}

// The user's local application data, as other programs keep their state there.
fs::path defaultStreamFolder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    const fs::path base = local != nullptr && *local != L'\0' ? fs::path(local) : fs::temp_directory_path();
    return base / "korvane-watch" / "stream";
}

} // namespace korvane::watch
