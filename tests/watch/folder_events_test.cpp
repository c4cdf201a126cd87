// The system's notifications for real (inotify, ReadDirectoryChangesW).
#include "folder_events.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Whether the events name the file in the folder of that index within a few seconds.
bool named(FolderEvents& events, std::size_t folder, const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        bool lost = false;
        for (const FolderEvents::Change& change : events.wait(200ms, lost)) {
            if (change.folder == folder && change.name == name) {
                return true;
            }
        }
    }
    return false;
}

class FolderEventsTest : public testing::Test {
protected:
    test::TempDir first_;
    test::TempDir second_;
    FolderEvents events_{{first_.path(), second_.path()}};
};

TEST_F(FolderEventsTest, ANewFileIsNamedWithItsFolder) {
    second_.write("job.txt", "text");
    EXPECT_TRUE(named(events_, 1, "job.txt"));
}

TEST_F(FolderEventsTest, AFileRenamedInIsNamed) {
    const std::string staged = first_.write(".job.txt.part", "text");
    bool lost = false;
    events_.wait(300ms, lost); // the staged file's own events
    fs::rename(staged, first_.path() / "job.txt");
    EXPECT_TRUE(named(events_, 0, "job.txt"));
}

TEST_F(FolderEventsTest, AFileWrittenAgainIsNamedAgain) {
    first_.write("job.txt", "one");
    ASSERT_TRUE(named(events_, 0, "job.txt"));
    bool lost = false;
    events_.wait(300ms, lost);
    first_.write("job.txt", "one two");
    EXPECT_TRUE(named(events_, 0, "job.txt")) << "a change restarts the settle time";
}

TEST_F(FolderEventsTest, QuietFoldersGiveNothing) {
    bool lost = true;
    EXPECT_TRUE(events_.wait(100ms, lost).empty());
    EXPECT_FALSE(lost);
}

TEST(FolderEventsFailure, AMissingFolderCannotBeWatched) {
    const test::TempDir dir;
    EXPECT_THROW(FolderEvents({dir.path() / "missing"}), std::system_error);
}

} // namespace
} // namespace korvane::watch
