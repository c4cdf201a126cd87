// korvane-server's queue: a printer that is off, and cancel.
#include "test_server.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace korvane::test {
namespace {

// A printer whose device is a file in a folder that is not there: it is "off" until the folder is
// made, and then every job is added to the same file, so a job printed twice shows twice.
class ServerQueue : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder());
        server.folder().write("unplugged/out.prn", ""); // a file device must be writable when added
        ASSERT_EQ(server.run({"add", "-d", "offline", "-v", "file://" + output(), "-m", "korvane-escp"}), 0);
        std::filesystem::remove_all(folder());
    }

    std::string folder() const { return server.folder().pathOf("unplugged"); }
    std::string output() const { return folder() + "/out.prn"; }
    void plugIn() const { std::filesystem::create_directory(folder()); }

    // Submits "PREFIX N" as job PREFIX-N for N = 1..count; their ids, oldest first.
    std::vector<int> submitNumbered(const std::string& prefix, int count) {
        std::vector<int> jobs;
        for (int job = 1; job <= count; ++job) {
            jobs.push_back(
                submitText(prefix + " " + std::to_string(job) + "\r\n", prefix + "-" + std::to_string(job)));
        }
        return jobs;
    }

    // Waits for the jobs to complete, then checks that "PREFIX 1" .. "PREFIX N" each arrived once, in
    // that order.
    void expectEachPrintedOnceInOrder(const std::vector<int>& jobs, const std::string& prefix) const {
        for (const int job : jobs) {
            EXPECT_EQ(waitForJobEnd(server, "offline", job).state, IPP_JSTATE_COMPLETED) << "job " << job;
        }
        const std::string bytes = readWholeFile(output());
        std::size_t previous = 0;
        for (std::size_t job = 1; job <= jobs.size(); ++job) {
            const std::string text = prefix + " " + std::to_string(job);
            const std::size_t position = bytes.find(text);
            ASSERT_NE(position, std::string::npos) << text;
            EXPECT_GE(position, previous) << text << " printed before an older job";
            EXPECT_EQ(bytes.find(text, position + 1), std::string::npos) << text << " printed twice";
            previous = position;
        }
    }

    int submitText(const std::string& text, const std::string& name) {
        const Submission submission =
            submitJob(server, "offline", server.folder().write(name + ".txt", text), "text/plain", name);
        EXPECT_EQ(submission.status, IPP_STATUS_OK) << submission.message;
        return submission.jobId;
    }

    TestServer server;
};

TEST_F(ServerQueue, PrinterThatIsOffKeepsTheJobWaiting) {
    const int job = submitText("waiting\r\n", "waiting");
    std::this_thread::sleep_for(std::chrono::seconds(2));

    const JobStatus waiting = jobStatus(server, "offline", job);
    EXPECT_LT(waiting.state, IPP_JSTATE_CANCELED) << waiting.message;
    EXPECT_NE(printerState(server, "offline").find("stopped"), std::string::npos)
        << printerState(server, "offline");

    plugIn();
    EXPECT_EQ(waitForJobEnd(server, "offline", job).state, IPP_JSTATE_COMPLETED);
    EXPECT_NE(readWholeFile(output()).find("waiting\n"), std::string::npos);
}

TEST_F(ServerQueue, CancelledJobNeverPrints) {
    const int cancelled = submitText("cancelled\r\n", "cancelled");
    EXPECT_EQ(cancelJob(server, "offline", cancelled), IPP_STATUS_OK);
    EXPECT_EQ(waitForJobEnd(server, "offline", cancelled).state, IPP_JSTATE_CANCELED);

    const int printed = submitText("printed\r\n", "printed");
    plugIn();
    EXPECT_EQ(waitForJobEnd(server, "offline", printed).state, IPP_JSTATE_COMPLETED);
    const std::string bytes = readWholeFile(output());
    EXPECT_EQ(bytes.find("cancelled"), std::string::npos);
    EXPECT_NE(bytes.find("printed"), std::string::npos);
}

// Jobs that wait while the printer is paused print oldest first when it resumes, each once.
TEST_F(ServerQueue, PausedPrinterPrintsItsWaitingJobsInTheirOrderWhenResumed) {
    plugIn();
    ASSERT_EQ(server.run({"pause", "-d", "offline"}), 0);
    const std::vector<int> jobs = submitNumbered("waited", 4);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(jobStatus(server, "offline", jobs.back()).state, IPP_JSTATE_PENDING);
    EXPECT_FALSE(std::filesystem::exists(output()));

    ASSERT_EQ(server.run({"resume", "-d", "offline"}), 0);

    expectEachPrintedOnceInOrder(jobs, "waited");
}

// The first job waits for the printer when the server stops, the others wait behind it.
TEST_F(ServerQueue, JobsQueuedWhenTheServerRestartsPrintOnceEach) {
    const std::vector<int> jobs = submitNumbered("queued", 3);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    server.stop();
    server.start();
    plugIn();

    expectEachPrintedOnceInOrder(jobs, "queued");
}

// A job is kept from the moment the server accepts it: a crash right after loses none.
TEST_F(ServerQueue, JobsAcceptedJustBeforeTheServerIsKilledPrintOnceEach) {
    const std::vector<int> jobs = submitNumbered("accepted", 5);
    server.kill();
    server.start();
    plugIn();

    expectEachPrintedOnceInOrder(jobs, "accepted");
}

// A job that has printed is known as printed within a second, even with no client to wake the server.
TEST_F(ServerQueue, JobPrintedBeforeTheServerIsKilledDoesNotPrintAgain) {
    plugIn();
    const int job = submitText("printed once\r\n", "printed-once");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(output()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    server.kill();
    server.start();
    std::this_thread::sleep_for(std::chrono::seconds(2)); // a job loaded as waiting would print now

    EXPECT_EQ(jobStatus(server, "offline", job).state, IPP_JSTATE_COMPLETED);
    const std::string bytes = readWholeFile(output());
    const std::size_t position = bytes.find("printed once");
    ASSERT_NE(position, std::string::npos);
    EXPECT_EQ(bytes.find("printed once", position + 1), std::string::npos) << "printed twice";
}

} // namespace
} // namespace korvane::test
