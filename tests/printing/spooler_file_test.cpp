/*
 * Prints small documents through the file spooler into a temporary folder, then checks two things:
 * the bytes of the target and the list of entries in the folder. The second check catches leftover
 * work files that a look at the target alone would miss. A document has to be opened, started,
 * written and ended before anything may appear under the target's name.
 */
#include "support/file_spooler_fixture.h"

namespace korvane::test {
namespace {

TEST_F(FileSpoolerTest, FinishedDocumentReplacesTheFileWholeAndNothingElseRemains) {
    const auto target = dir.write("out.prn", "earlier job");
    const std::string big(200000, '\x1B'); // more than the write buffer

    // Line ends stay as they are: nothing is written in text mode.
    printDocument(target, {"\x1B\x52\x02", std::string("a\0b\n", 4), big, "\r\n\x1A\xFF"}, true);

    // The length 4 keeps the zero byte in the text; built from the bare literal, the string would
    // stop after the a.
    EXPECT_EQ(readWholeFile(target), "\x1B\x52\x02" + std::string("a\0b\n", 4) + big + "\r\n\x1A\xFF");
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
