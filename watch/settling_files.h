#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace korvane::watch {

using Clock = std::chrono::steady_clock;

// A file that may be a job: where it is, and when it was first seen.
struct ArrivedFile {
    std::size_t folder = 0; // index of its watched folder
    std::string name;
    std::uint64_t arrival = 0;
};

// The files seen in the watched folders until their writers are done: a file is ready once no writer
// holds it open and its size and modification time have not changed for the settle time.
class SettlingFiles {
public:
    explicit SettlingFiles(std::chrono::milliseconds settle) : settle_(settle) {}

    // Looks at a file that an event or a scan named: a regular file is followed, anything else (gone,
    // a folder, a link) is dropped.
    void notice(std::size_t folder, const std::filesystem::path& path, Clock::time_point now);
    // The earliest arrived of the ready files, no longer followed; nothing when none is ready.
    std::optional<ArrivedFile> takeReady(Clock::time_point now);
    // When the next file may become ready; nothing when none is followed.
    std::optional<Clock::time_point> nextCheck() const;
    bool empty() const { return files_.empty(); }

private:
    struct Followed {
        ArrivedFile file;
        std::filesystem::path path;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        Clock::time_point stableSince;
        Clock::time_point checkAt;
    };
    // Re-reads the file's size and time; false when it is no regular file any more.
    static bool refresh(Followed& followed, Clock::time_point now);

    std::chrono::milliseconds settle_;
    std::map<std::filesystem::path, Followed> files_;
    std::uint64_t arrivals_ = 0;
};

} // namespace korvane::watch
