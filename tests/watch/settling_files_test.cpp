#include "settling_files.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace korvane::watch {
namespace {

using namespace std::chrono_literals;

class SettlingFilesTest : public testing::Test {
protected:
    test::TempDir dir_;
    SettlingFiles settling_{200ms};
    Clock::time_point start_ = Clock::now();
};

TEST_F(SettlingFilesTest, ReadyOnlyOnceUnchangedForTheSettleTime) {
    dir_.write("a.txt", "one");
    settling_.notice(0, dir_.path() / "a.txt", start_);
    EXPECT_FALSE(settling_.takeReady(start_ + 100ms));
    dir_.write("a.txt", "one two"); // grew
    settling_.notice(0, dir_.path() / "a.txt", start_ + 150ms);
    EXPECT_FALSE(settling_.takeReady(start_ + 250ms)) << "the change restarts the settle time";
    const auto ready = settling_.takeReady(start_ + 400ms);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->name, "a.txt");
    EXPECT_TRUE(settling_.empty());
}

TEST_F(SettlingFilesTest, OldestArrivalFirst) {
    for (const char* name : {"c.txt", "a.txt", "b.txt"}) {
        dir_.write(name, name);
        settling_.notice(0, dir_.path() / name, start_);
    }
    std::vector<std::string> order;
    while (const auto ready = settling_.takeReady(start_ + 1s)) {
        order.push_back(ready->name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"c.txt", "a.txt", "b.txt"}));
}

TEST_F(SettlingFilesTest, FoldersLinksAndVanishedFilesAreNoJobs) {
    std::filesystem::create_directory(dir_.path() / "folder");
    dir_.write("gone.txt", "x");
    std::vector<std::string> names{"folder", "gone.txt"};
#ifndef _WIN32 // a program without special rights makes no links on Windows
    std::filesystem::create_symlink("/etc/hostname", dir_.path() / "link");
    names.push_back("link");
#endif
    for (const std::string& name : names) {
        settling_.notice(0, dir_.path() / name, start_);
    }
    std::filesystem::remove(dir_.path() / "gone.txt");
    EXPECT_FALSE(settling_.takeReady(start_ + 1s));
    EXPECT_TRUE(settling_.empty());
}

TEST_F(SettlingFilesTest, AFileAWriterHoldsOpenWaitsForItsClose) {
    std::ofstream writer(dir_.path() / "open.txt");
    writer << "first piece" << std::flush;
    settling_.notice(0, dir_.path() / "open.txt", start_);
    EXPECT_FALSE(settling_.takeReady(start_ + 1s)) << "unchanged, but its writer is not done";
    writer.close();
    EXPECT_TRUE(settling_.takeReady(start_ + 2s));
}

} // namespace
} // namespace korvane::watch
