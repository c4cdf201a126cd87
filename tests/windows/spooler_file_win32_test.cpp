#include "support/file_spooler_fixture.h"

namespace korvane::test {
namespace {

// A device takes the bytes as they come instead of having a spool file moved over it.
TEST_F(FileSpoolerTest, DeviceGetsTheBytesWithoutBeingReplaced) {
    printDocument("NUL", {"abc\n"}, true);
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(FileSpoolerTest, BackslashedMissingFolderRefusesTheOpen) {
    EXPECT_THROW(spooler.openPrinter(dir.pathOf("missing\\out.prn")), SpoolerError);
    EXPECT_TRUE(folderEntries().empty());
}

} // namespace
} // namespace korvane::test
