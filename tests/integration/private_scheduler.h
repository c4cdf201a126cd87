#pragma once

#include <filesystem>
#include <memory>
#include <signal.h>
#include <string>
#include <vector>

namespace korvane::test {

// A private CUPS scheduler (scripts/cups-private) whose queues print to raw-printer listeners; each
// job a queue prints arrives as one file in that queue's output folder.
class PrivateScheduler {
public:
    // Starts a scheduler of its own in a fresh folder with these queues and, when given, this default
    // queue and further cups-private start options (--ppd, --filter, --mime); the destructor stops it.
    explicit PrivateScheduler(const std::vector<std::string>& queues, const std::string& defaultQueue = {},
                              const std::vector<std::string>& options = {});
    ~PrivateScheduler();
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    // The scheduler the test run shares: the one the test fixture started (its folder in
    // KORVANE_TEST_CUPS_DIR), else one started on first use for this process.
    static PrivateScheduler& shared();
    // The shared scheduler's queues as created (this order is not the scheduler's) and its default.
    static const std::vector<std::string>& sharedQueues();
    static const std::string& sharedDefaultQueue();

    const std::string& server() const { return server_; }
    // The scheduler's configuration folder (its ServerRoot, with cups-files.conf).
    std::string configFolder() const;

    // Every job the queue has printed so far, oldest first.
    std::vector<std::string> printedJobs(const std::string& queue) const;
    // Waits until the queue has printed count jobs in all and returns them; fails the test after 30 s.
    std::vector<std::string> waitForJobs(const std::string& queue, std::size_t count) const;

    struct Job {
        int id = 0;
        std::string title;
        int state = 0; // ipp_jstate_t
    };
    // The queue's jobs as the scheduler keeps them, finished ones too, oldest first.
    std::vector<Job> jobs(const std::string& queue) const;
    // The state of the newest job of the queue with this title; 0 when there is none.
    int jobState(const std::string& queue, const std::string& title) const;

    // Runs an administration command (lpadmin, cupsdisable, ...) against this scheduler.
    void administer(const std::vector<std::string>& command) const;
    // Ends the scheduler process alone (the listeners stay) and waits until it is gone; a frozen
    // scheduler needs SIGKILL.
    void killScheduler(int signal = SIGTERM) const;
    // Starts the scheduler again on the same address with the state it kept, as a restarted print
    // service; returns once it answers.
    void restartScheduler() const;
    // Stops the scheduler process (SIGSTOP) as a hung server would be, and lets it go on (SIGCONT).
    void freezeScheduler() const;
    void resumeScheduler() const;

private:
    struct Attached {};
    pid_t schedulerPid() const;

    PrivateScheduler(Attached, std::filesystem::path folder);

    std::filesystem::path folder_;
    bool owned_ = false;
    std::string server_;
};

// Freezes a scheduler for its own lifetime, so that the scheduler goes on however a test ends.
class FrozenScheduler {
public:
    explicit FrozenScheduler(const PrivateScheduler& scheduler) : scheduler_(scheduler) {
        scheduler_.freezeScheduler();
    }
    ~FrozenScheduler() { scheduler_.resumeScheduler(); }
    FrozenScheduler(const FrozenScheduler&) = delete;
    FrozenScheduler& operator=(const FrozenScheduler&) = delete;

private:
    const PrivateScheduler& scheduler_;
};

} // namespace korvane::test
