#pragma once

#include "job_log.h"
#include "settling_files.h"
#include "watch_options.h"
#include "watched_folder.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

namespace korvane {
class Spooler;
}

namespace korvane::watch {

// Prints the files that arrive in the watched folders, one at a time in order of arrival, exactly
// once: each is claimed, journalled at every step, and after a crash settled by asking the spooler.
class Watcher {
public:
    // Throws std::exception when a folder cannot be used.
    Watcher(const WatchOptions& options, JobLog& log);

    // Runs until a termination signal (or, with --once, until the folders are empty); returns the
    // exit status.
    int run();
    // From now on, run ends once the folders are empty, as with --once; any thread may call it.
    void finishWhenIdle() { finishWhenIdle_ = true; }

private:
    enum class Outcome { Done, SpoolerFault, Stopped };
    struct Pending {
        std::size_t folder = 0;
        JournalEntry entry;
    };

    std::unique_ptr<Spooler> makeSpooler() const;
    Outcome handle(Pending& pending);
    Outcome print(Pending& pending);
    // An entry whose job the spooler has (or had): finished as the spooler's answer says; a job that
    // did not get through is printed again, or, when stopping, unclaimed.
    Outcome settleSent(Pending& pending, bool reprint);
    void finishPrinted(Pending& pending, const std::string& result);
    void finishFailed(Pending& pending, const std::string& reason);
    void scan(std::size_t folder, Clock::time_point now);
    void waitForChanges(class FolderEvents& events, Clock::time_point until);
    void retryLater(const Pending& pending);
    int stop();

    WatchOptions options_;
    JobLog& log_;
    std::vector<std::unique_ptr<WatchedFolder>> folders_;
    SettlingFiles settling_;
    std::deque<Pending> pending_;
    std::string fault_; // why the spooler failed the job in hand
    std::chrono::seconds backoff_{0};
    Clock::time_point retryAt_{};
    std::atomic<bool> finishWhenIdle_{false};
};

} // namespace korvane::watch
