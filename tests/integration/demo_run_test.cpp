#include "program_run.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace korvane::test {
namespace {

// scripts/run as a newcomer meets it: a fresh clone in a folder only its owner may enter (as a home
// folder is), no display and no printer. The build is this tree's, so that the test does not build
// everything again.
TEST(DemoRun, PutsTheSamplesRawBytesAndPagesIntoDemoOutputOfAFreshCloneInAPrivateFolder) {
    if (runProgram({"git", "-C", KORVANE_SOURCE_DIR, "rev-parse", "--git-dir"}).status != 0) {
        GTEST_SKIP() << KORVANE_SOURCE_DIR << " is not a git checkout";
    }
    TempDir home;
    ASSERT_EQ(::chmod(home.path().c_str(), 0700), 0);
    const std::string checkout = home.pathOf("k");
    const ProgramResult cloned = runProgram({"git", "clone", "-q", KORVANE_SOURCE_DIR, checkout});
    ASSERT_EQ(cloned.status, 0) << cloned.err;

    const ProgramResult ran =
        runProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", checkout + "/scripts/run"},
                   {"KORVANE_BUILD_DIR=" KORVANE_BUILD_DIR, "CUPS_SERVER=" + home.pathOf("no-scheduler")});
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(checkout + "/demo-output")) {
        files.push_back(entry.path().filename().string());
        EXPECT_GT(entry.file_size(), 0u) << entry.path();
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"job-1-sample.txt.pdf", "job-1-sample.txt.prn"})) << ran.out;
    EXPECT_NE(ran.out.find("Printed: demo-output/job-1-sample.txt.pdf"), std::string::npos) << ran.out;
    EXPECT_EQ(ran.err.find("Not printed"), std::string::npos) << ran.err;
}

} // namespace
} // namespace korvane::test
