#include "support/child_program.h"
#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace korvane::test {
namespace {

// Runs of the korvane-pdf backend as CUPS starts it, each reading its job from a named pipe.
class PdfBackendProcess : public testing::Test {
protected:
    TempDir folder;
    const std::string output = folder.pathOf("out");

    void SetUp() override { std::filesystem::create_directory(output); }

    std::unique_ptr<ChildProgram> start(const std::string& id, const std::string& title,
                                        const std::string& input) {
        EXPECT_EQ(::mkfifo(input.c_str(), 0600), 0);
        return std::make_unique<ChildProgram>(
            std::vector<std::string>{"env", "DEVICE_URI=korvane-pdf:" + output, KORVANE_PDF_BACKEND, id,
                                     "alice", title, "1", "", input});
    }

    std::vector<std::string> outputFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(output)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The work folder of a running job; empty when none appears within 30 s.
    std::string waitForWorkFolder() const {
        for (int tries = 0; tries < 300; ++tries) {
            for (const std::string& name : outputFiles()) {
                if (name.starts_with(".korvane-job-")) {
                    return name;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }
};

// Two schedulers on one folder, or job numbers that started again: both PDFs must stay.
TEST_F(PdfBackendProcess, TwoJobsWithTheSameIdAndTitleRacingIntoOneFolderKeepBothPdfs) {
    const auto first = start("1", "same", folder.pathOf("first.fifo"));
    const auto second = start("1", "same", folder.pathOf("second.fifo"));
    PipeFeed firstFeed(folder.pathOf("first.fifo"));
    PipeFeed secondFeed(folder.pathOf("second.fifo"));
    ASSERT_TRUE(firstFeed.opened() && secondFeed.opened());
    // Both have started their job before either ends it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(firstFeed.send("first job\r\n") && secondFeed.send("second job\r\n"));
    firstFeed.close();
    secondFeed.close();

    const ChildOutcome firstRun = first->finish();
    const ChildOutcome secondRun = second->finish();
    EXPECT_EQ(firstRun.status, 0) << firstRun.err;
    EXPECT_EQ(secondRun.status, 0) << secondRun.err;
    EXPECT_EQ(outputFiles(), (std::vector<std::string>{"job-1-same-2.pdf", "job-1-same.pdf"}));
}

// A killed backend cannot clear up; the next job on the queue does.
TEST_F(PdfBackendProcess, AJobKilledMidwayLeavesNoPdfAndTheNextJobClearsItsFiles) {
    const auto killed = start("1", "killed", folder.pathOf("killed.fifo"));
    PipeFeed feed(folder.pathOf("killed.fifo"));
    ASSERT_TRUE(feed.opened());
    ASSERT_TRUE(feed.send("a page\f"));
    const std::string work = waitForWorkFolder();
    ASSERT_FALSE(work.empty());
    ASSERT_TRUE(killed->signal(SIGKILL));
    EXPECT_EQ(killed->finish().status, -1);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{work}) << "no PDF of the killed job";

    const std::string input = folder.write("next.prn", "next job\r\n");
    ChildProgram next({"env", "DEVICE_URI=korvane-pdf:" + output, KORVANE_PDF_BACKEND, "2", "alice", "next",
                       "1", "", input});
    const ChildOutcome nextRun = next.finish();
    EXPECT_EQ(nextRun.status, 0) << nextRun.err;
    EXPECT_EQ(outputFiles(), std::vector<std::string>{"job-2-next.pdf"});
}

} // namespace
} // namespace korvane::test
