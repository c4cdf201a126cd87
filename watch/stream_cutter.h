#pragma once

#include "durable_files.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace korvane::watch {

// A stream's source: a named pipe, a device, or standard input ("-").
class StreamInput {
public:
    enum class Got {
        Bytes,      // bytes came
        Idle,       // the wait ran out
        WriterGone, // a named pipe's writer closed it; the next read waits for the next writer
        End,        // the input ended
    };

    // Throws std::system_error when the source cannot be opened.
    explicit StreamInput(const std::string& source);
    ~StreamInput();
    StreamInput(const StreamInput&) = delete;
    StreamInput& operator=(const StreamInput&) = delete;

    // Waits at most wait (without one, as long as it takes) for what comes next; throws
    // std::system_error when the source cannot be read.
    Got read(std::string& bytes, std::optional<std::chrono::milliseconds> wait);

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Cuts a stream into jobs, each dropped as one file into a folder that the watcher prints from: a
// job ends when no data has come for the idle time, sooner when its last byte is a form feed (a tenth
// of the idle time, at least 100 ms), and at the end of the input or of a pipe's writer. Bytes are on
// the disk as they arrive, in a hidden file that a restart drops in as a job.
class StreamCutter {
public:
    StreamCutter(std::string source, std::filesystem::path folder, std::chrono::milliseconds idle);

    // Reads until the input ends (a named pipe waits for its next writer, and never ends); throws
    // std::system_error when the input cannot be read.
    void run();

    // Drops in the jobs that an earlier run had begun to receive.
    void recoverUnfinished();

private:
    // How long the job in hand waits for more bytes; nothing when no job is in hand.
    std::optional<std::chrono::milliseconds> idleLimit() const;
    void take(const std::string& bytes);
    void cut();

    std::string source_;
    std::filesystem::path folder_;
    std::chrono::milliseconds idle_;
    std::unique_ptr<GrowingFile> job_; // the hidden file of the job being received
    std::filesystem::path jobFile_;
    bool endsWithFormFeed_ = false;
    unsigned sequence_ = 0;
};

// Where a stream's jobs go when no folder is named: the user's state folder.
std::filesystem::path defaultStreamFolder();

} // namespace korvane::watch
