#include "printing/spooler_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

using namespace std::string_literals;

// The Windows file back end: a spool file beside the target, moved over it when the document ends.
class Win32FileSpoolerTest : public ::testing::Test {
protected:
    void startDocument(const std::string& target, const std::vector<std::string>& writes) {
        spooler.openPrinter(target);
        spooler.startDocument("job.txt");
        spooler.startPage();
        for (const auto& bytes : writes) {
            EXPECT_EQ(spooler.writeBytes(bytes), bytes.size());
        }
        spooler.endPage();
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

TEST_F(Win32FileSpoolerTest, FinishedDocumentLandsByteForByteAndReplacesAnOldFile) {
    const std::string target = dir.write("out.prn", "old");
    // Line feeds stay single bytes: nothing is written in text mode. Enough bytes to flush midway.
    const std::string big(100000, 'x');
    startDocument(target, {"\x1B\x52\x02"s, "a\0b\n"s, big, "\r\n\x1A\xFF"s});
    spooler.endDocument();
    spooler.closePrinter();

    EXPECT_EQ(readWholeFile(target), "\x1B\x52\x02"s + "a\0b\n"s + big + "\r\n\x1A\xFF"s);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"out.prn"}) << "no spool file is left";
}

TEST_F(Win32FileSpoolerTest, CancelledOrUnendedDocumentLeavesTheOldFileAndNoSpoolFile) {
    const std::string target = dir.write("out.prn", "old");
    startDocument(target, {"new"});
    spooler.cancelDocument();
    spooler.closePrinter();
    EXPECT_EQ(readWholeFile(target), "old");

    startDocument(dir.pathOf("fresh.prn"), {"new"});
    spooler.closePrinter();
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"out.prn"});
}

TEST_F(Win32FileSpoolerTest, ADeviceGetsTheBytesWithoutBeingReplaced) {
    startDocument("NUL", {"abc\n"});
    EXPECT_NO_THROW(spooler.endDocument());
    spooler.closePrinter();
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(Win32FileSpoolerTest, TargetsThatCannotBeCreatedRefuseTheOpen) {
    EXPECT_THROW(spooler.openPrinter(dir.path().string()), SpoolerError) << "a folder";
    EXPECT_THROW(spooler.openPrinter(dir.pathOf("missing\\out.prn")), SpoolerError) << "a missing folder";
    EXPECT_TRUE(folderEntries().empty());
}

} // namespace
} // namespace korvane::test
