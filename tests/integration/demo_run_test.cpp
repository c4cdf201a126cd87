#include "program_run.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace korvane::test {
namespace {

// scripts/run as a newcomer meets it: a fresh clone in a folder only its owner may enter (as a home
// folder is), no display and no printer. The build is this tree's, so that the test does not build
// everything again; the clone is of the last commit.
class DemoRun : public testing::Test {
protected:
    void SetUp() override {
        if (runProgram({"git", "-C", KORVANE_SOURCE_DIR, "rev-parse", "--git-dir"}).status != 0) {
            GTEST_SKIP() << KORVANE_SOURCE_DIR << " is not a git checkout";
        }
        ASSERT_EQ(::chmod(home.path().c_str(), 0700), 0);
        const ProgramResult cloned = runProgram({"git", "clone", "-q", KORVANE_SOURCE_DIR, checkout});
        ASSERT_EQ(cloned.status, 0) << cloned.err;
    }

    ProgramResult run(std::vector<std::string> arguments = {}) const {
        std::vector<std::string> command = {
            "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", checkout + "/scripts/run"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runProgram(
            command, {"KORVANE_BUILD_DIR=" KORVANE_BUILD_DIR, "CUPS_SERVER=" + home.pathOf("no-scheduler")});
    }

    std::vector<std::string> demoOutput() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(checkout + "/demo-output")) {
            files.push_back(entry.path().filename().string());
            EXPECT_GT(entry.file_size(), 0u) << entry.path();
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    TempDir home;
    const std::string checkout = home.pathOf("k");
};

TEST_F(DemoRun, PutsTheSamplesRawBytesAndPagesIntoDemoOutputOfAFreshCloneInAPrivateFolder) {
    const ProgramResult ran = run();
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_EQ(demoOutput(), (std::vector<std::string>{"job-1-sample.txt.pdf", "job-1-sample.txt.prn"}))
        << ran.out;
    EXPECT_NE(ran.out.find("Printed: demo-output/job-1-sample.txt.pdf"), std::string::npos) << ran.out;
    EXPECT_EQ(ran.err.find("Not printed"), std::string::npos) << ran.err;
}

// A job that the queue did not print must be said so, with the scheduler's reason, and fail the run.
TEST_F(DemoRun, ReportsAJobThatDidNotComeOutWithTheSchedulersReason) {
    const std::string formFeeds = home.write("form-feeds.txt", std::string(10001, '\f'));
    const ProgramResult ran = run({"--no-convert", formFeeds});
    EXPECT_EQ(ran.status, 1) << ran.out << ran.err;
    EXPECT_NE(ran.err.find("Not printed:\n  job 1: canceled"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("the job exceeds this queue's limit of 10000 pages (max-pages)"),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(demoOutput(), std::vector<std::string>{});
}

} // namespace
} // namespace korvane::test
