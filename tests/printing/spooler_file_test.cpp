#include "printing/spooler_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace korvane::test {
namespace {

class FileSpoolerTest : public ::testing::Test {
protected:
    void printDocument(const std::string& target, const std::vector<std::string>& writes, bool finish) {
        spooler.openPrinter(target);
        spooler.startDocument("job.txt");
        spooler.startPage();
        for (const auto& bytes : writes) {
            EXPECT_EQ(spooler.writeBytes(bytes), bytes.size());
        }
        spooler.endPage();
        if (finish) {
            spooler.endDocument();
        } else {
            spooler.cancelDocument();
        }
        spooler.closePrinter();
    }

    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempDir dir;
    FileSpooler spooler;
};

TEST_F(FileSpoolerTest, FinishedDocumentLandsWholeAndNothingElseRemains) {
    const auto target = dir.pathOf("out.prn");
    const std::string big(200000, '\x1B'); // more than the write buffer

    printDocument(target, {"\x1B\x52\x02", std::string("a\0b\n", 4), big}, true);

    EXPECT_EQ(readWholeFile(target), "\x1B\x52\x02" + std::string("a\0b\n", 4) + big);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"out.prn"});
}

TEST_F(FileSpoolerTest, CancelledDocumentLeavesNoFileAndAnOldOneUntouched) {
    const auto fresh = dir.pathOf("fresh.prn");
    printDocument(fresh, {"abc"}, false);
    EXPECT_FALSE(std::filesystem::exists(fresh));

    const auto old = dir.write("old.prn", "earlier job");
    printDocument(old, {"abc"}, false);
    EXPECT_EQ(readWholeFile(old), "earlier job");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"old.prn"});
}

TEST_F(FileSpoolerTest, ClosingWithoutEndingTheDocumentDeliversNothing) {
    const auto target = dir.pathOf("out.prn");
    spooler.openPrinter(target);
    spooler.startDocument("job.txt");
    spooler.writeBytes("abc");
    spooler.closePrinter();

    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(FileSpoolerTest, ReplacedFileKeepsItsPermissions) {
    const auto target = dir.write("out.prn", "old");
    std::filesystem::permissions(target, std::filesystem::perms(0640));

    printDocument(target, {"new"}, true);

    EXPECT_EQ(readWholeFile(target), "new");
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
}

TEST_F(FileSpoolerTest, LinkedTargetIsWrittenThroughTheLink) {
    const auto real = dir.write("real.prn", "old");
    const auto link = dir.pathOf("link.prn");
    std::filesystem::create_symlink(real, link);

    printDocument(link, {"new"}, true);

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readWholeFile(real), "new");
}

TEST_F(FileSpoolerTest, DeviceTargetGetsTheBytesWithoutBeingReplaced) {
    printDocument("/dev/null", {"abc"}, true);

    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST_F(FileSpoolerTest, TargetsThatCannotBeCreatedRefuseTheOpen) {
    for (const auto& target : {dir.pathOf("no/such/folder.prn"), dir.path().string(), std::string()}) {
        EXPECT_THROW(spooler.openPrinter(target), SpoolerError) << target;
    }
}

TEST_F(FileSpoolerTest, ListsNoPrinters) {
    EXPECT_TRUE(spooler.printerNames().empty());
}

} // namespace
} // namespace korvane::test
