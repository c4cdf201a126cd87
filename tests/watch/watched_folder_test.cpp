#include "support/temp_dir.h"
#include "watched_folder.h"

#include <gtest/gtest.h>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

TEST(WatchedFolderTest, JobNames) {
    for (const char* job : {"report.txt", "PRN", "a.tmp.txt", "part", "-rf", "x y"}) {
        EXPECT_TRUE(WatchedFolder::isJobName(job)) << job;
    }
    for (const char* skipped : {".hidden", ".korvane", "draft.tmp", "upload.part", "printed", "failed", ""}) {
        EXPECT_FALSE(WatchedFolder::isJobName(skipped)) << skipped;
    }
}

class WatchedFolderMoves : public testing::Test {
protected:
    test::TempDir dir_;
    WatchedFolder folder_{dir_.path(), false};
};

TEST_F(WatchedFolderMoves, ClaimMovesTheFileAndJournalsIt) {
    dir_.write("job.txt", "text");
    const auto entry = folder_.claim("job.txt");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(fs::exists(dir_.path() / "job.txt"));
    EXPECT_EQ(test::readWholeFile(folder_.claimedFile(*entry).string()), "text");
    ASSERT_EQ(folder_.journal().unfinished().size(), 1u);
    EXPECT_EQ(folder_.journal().unfinished()[0].name, "job.txt");
}

TEST_F(WatchedFolderMoves, AFileGoneBeforeItsClaimLeavesNoEntry) {
    EXPECT_FALSE(folder_.claim("gone.txt"));
    EXPECT_TRUE(folder_.journal().unfinished().empty());
}

TEST_F(WatchedFolderMoves, PrintedFilesKeepTheirNamesWithoutReplacingEachOther) {
    for (int round = 0; round < 3; ++round) {
        dir_.write("same.txt", "round " + std::to_string(round));
        folder_.finishPrinted(*folder_.claim("same.txt"));
    }
    EXPECT_EQ(test::readWholeFile((dir_.path() / "printed" / "same.txt").string()), "round 0");
    EXPECT_EQ(test::readWholeFile((dir_.path() / "printed" / "same-2.txt").string()), "round 1");
    EXPECT_EQ(test::readWholeFile((dir_.path() / "printed" / "same-3.txt").string()), "round 2");
    EXPECT_TRUE(folder_.journal().unfinished().empty());
}

TEST_F(WatchedFolderMoves, FailedFileGetsItsReasonBeside) {
    dir_.write("bad.txt", "text");
    folder_.finishFailed(*folder_.claim("bad.txt"), "File access denied");
    EXPECT_EQ(test::readWholeFile((dir_.path() / "failed" / "bad.txt").string()), "text");
    EXPECT_EQ(test::readWholeFile((dir_.path() / "failed" / "bad.txt.reason").string()),
              "File access denied\n");
    EXPECT_TRUE(folder_.journal().unfinished().empty());
}

TEST_F(WatchedFolderMoves, UnclaimPutsTheFileBackUnlessANewOneTookItsName) {
    dir_.write("back.txt", "old");
    const auto entry = folder_.claim("back.txt");
    dir_.write("back.txt", "new");
    EXPECT_FALSE(folder_.unclaim(*entry)) << "the new file must not be replaced";
    EXPECT_EQ(test::readWholeFile((dir_.path() / "back.txt").string()), "new");
    EXPECT_EQ(folder_.journal().unfinished().size(), 1u) << "the old one stays claimed for the next start";
    fs::remove(dir_.path() / "back.txt");
    EXPECT_TRUE(folder_.unclaim(*entry));
    EXPECT_EQ(test::readWholeFile((dir_.path() / "back.txt").string()), "old");
    EXPECT_TRUE(folder_.journal().unfinished().empty());
}

TEST(WatchedFolderDelete, DeletePrintedRemovesTheFile) {
    const test::TempDir dir;
    WatchedFolder folder(dir.path(), true);
    dir.write("job.txt", "text");
    folder.finishPrinted(*folder.claim("job.txt"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "printed"));
    EXPECT_TRUE(fs::is_empty(dir.path() / ".korvane"));
}

} // namespace
} // namespace korvane::watch
