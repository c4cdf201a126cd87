#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace korvane::watch {

// Cuts a stream (a named pipe, a device, standard input) into jobs, each dropped as one file into a
// folder that the watcher prints from: a job ends when no data has come for the idle time, sooner
// when its last byte is a form feed (a tenth of the idle time, at least 100 ms), and at the end of the
// input. Bytes are on the disk as they arrive, in a hidden file that a restart drops in as a job.
class StreamCutter {
public:
    StreamCutter(std::string source, std::filesystem::path folder, std::chrono::milliseconds idle);

    // Reads until the input ends (a named pipe is opened again for its next writer, and never ends);
    // throws std::system_error when the input cannot be read.
    void run();

    // Drops in the jobs that an earlier run had begun to receive.
    void recoverUnfinished();

private:
    void readFrom(int descriptor);
    void cut();

    std::string source_;
    std::filesystem::path folder_;
    std::chrono::milliseconds idle_;
    int job_ = -1; // the hidden file of the job being received
    std::filesystem::path jobFile_;
    bool endsWithFormFeed_ = false;
    unsigned sequence_ = 0;
};

// Where a stream's jobs go when no folder is named: the user's state folder.
std::filesystem::path defaultStreamFolder();

} // namespace korvane::watch
