#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korvane::test {

// A private CUPS scheduler (scripts/cups-private) whose queues print to raw-printer listeners; each
// job a queue prints arrives as one file in that queue's output folder.
class PrivateScheduler {
public:
    // Starts a scheduler of its own in a fresh folder with these queues and, when given, this default
    // queue; the destructor stops it.
    explicit PrivateScheduler(const std::vector<std::string>& queues, const std::string& defaultQueue = {});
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

    // Every job the queue has printed so far, oldest first.
    std::vector<std::string> printedJobs(const std::string& queue) const;
    // Waits until the queue has printed count jobs in all and returns them; fails the test after 30 s.
    std::vector<std::string> waitForJobs(const std::string& queue, std::size_t count) const;

    // Runs an administration command (lpadmin, cupsdisable, ...) against this scheduler.
    void administer(const std::vector<std::string>& command) const;
    // Ends the scheduler process alone (the listeners stay) and waits until it is gone.
    void killScheduler() const;

private:
    struct Attached {};
    PrivateScheduler(Attached, std::filesystem::path folder);

    std::filesystem::path folder_;
    bool owned_ = false;
    std::string server_;
};

} // namespace korvane::test
