#include "stream_cutter.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace korvane::watch {

namespace fs = std::filesystem;

struct StreamInput::State {
    std::string source;
    int descriptor = -1;
    bool ownDescriptor = false;
    bool pipe = false; // a named pipe: opened again for its next writer
    char buffer[64 * 1024];

    [[noreturn]] void fail() const { throw std::system_error(errno, std::generic_category(), source); }

    void open() {
        descriptor = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (descriptor < 0) {
            fail();
        }
        ownDescriptor = true;
        struct stat status {};
        pipe = ::fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode);
    }

    void close() {
        if (ownDescriptor) {
            ::close(descriptor);
        }
        descriptor = -1;
        ownDescriptor = false;
    }
};

StreamInput::StreamInput(const std::string& source) : state_(std::make_shared<State>()) {
    state_->source = source;
    if (source == "-") {
        state_->descriptor = STDIN_FILENO;
    } else {
        state_->open();
    }
}

StreamInput::~StreamInput() {
    state_->close();
}

StreamInput::Got StreamInput::read(std::string& bytes, std::optional<std::chrono::milliseconds> wait) {
    State& state = *state_;
    if (state.descriptor < 0) {
        state.open(); // waits for the pipe's next writer
    }
    for (;;) {
        pollfd ready{state.descriptor, POLLIN, 0};
        const int polled = ::poll(&ready, 1, wait ? static_cast<int>(wait->count()) : -1);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled < 0) {
            state.fail();
        }
        if (polled == 0) {
            return Got::Idle;
        }
        const ssize_t count = ::read(state.descriptor, state.buffer, sizeof state.buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            state.fail();
        }
        if (count == 0) {
            const bool pipe = state.pipe;
            state.close();
            return pipe ? Got::WriterGone : Got::End;
        }
        bytes.assign(state.buffer, static_cast<std::size_t>(count));
        return Got::Bytes;
    }
}

fs::path defaultStreamFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = state != nullptr && *state == '/' ? fs::path(state)
                          : home != nullptr                 ? fs::path(home) / ".local" / "state"
                                                            : fs::temp_directory_path();
    return base / "korvane-watch" / "stream";
}

} // namespace korvane::watch
