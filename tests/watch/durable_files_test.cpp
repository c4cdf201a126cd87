#include "durable_files.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The code a failed operation throws with, or none.
template <typename Operation> std::error_code failureOf(Operation operation) {
    try {
        operation();
    } catch (const fs::filesystem_error& error) {
        return error.code();
    }
    return {};
}

TEST(DurableFilesTest, RenameNeverReplacesAFile) {
    const test::TempDir dir;
    const fs::path from = dir.write("from.txt", "new");
    const fs::path to = dir.write("to.txt", "old");
    EXPECT_EQ(failureOf([&] { renameDurably(from, to); }), std::errc::file_exists);
    EXPECT_EQ(test::readWholeFile(from.string()), "new");
    EXPECT_EQ(test::readWholeFile(to.string()), "old");
}

TEST(DurableFilesTest, RenameMovesIntoAnotherFolder) {
    const test::TempDir dir;
    fs::create_directory(dir.path() / "inner");
    renameDurably(dir.write("job.txt", "text"), dir.path() / "inner" / "1");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"inner"});
    EXPECT_EQ(test::readWholeFile((dir.path() / "inner" / "1").string()), "text");
}

TEST(DurableFilesTest, RenameOfAMissingFileSaysItIsMissing) {
    const test::TempDir dir;
    EXPECT_EQ(failureOf([&] { renameDurably(dir.path() / "missing", dir.path() / "to"); }),
              std::errc::no_such_file_or_directory);
}

TEST(DurableFilesTest, WriteReplacesTheWholeFileAndLeavesNothingBeside) {
    const test::TempDir dir;
    const fs::path file = dir.write("1.entry", "a longer old content");
    writeDurably(file, "new");
    EXPECT_EQ(test::readWholeFile(file.string()), "new");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"1.entry"});
}

TEST(DurableFilesTest, RemoveTakesAFileAndAcceptsOneAlreadyGone) {
    const test::TempDir dir;
    const fs::path file = dir.write("gone.txt", "x");
    removeDurably(file);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NO_THROW(removeDurably(file));
}

TEST(DurableFilesTest, GrowingFileHoldsEveryPieceInOrderAndStartsEmpty) {
    const test::TempDir dir;
    const fs::path file = dir.write("part", "left by an earlier writer");
    GrowingFile growing(file);
    std::string all;
    for (int piece = 0; piece < 256; ++piece) {
        const std::string bytes(static_cast<std::size_t>(piece) + 1, static_cast<char>(piece));
        growing.append(bytes);
        all += bytes;
    }
    growing.finish();
    EXPECT_EQ(test::readWholeFile(file.string()), all);
}

TEST(DurableFilesTest, GrowingFileInAMissingFolderCannotBeMade) {
    const test::TempDir dir;
    EXPECT_EQ(failureOf([&] { GrowingFile(dir.path() / "missing" / "part"); }),
              std::errc::no_such_file_or_directory);
}

} // namespace
} // namespace korvane::watch
