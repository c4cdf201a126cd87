#include "support/file_spooler_fixture.h"

#include <sys/stat.h>

namespace korvane::test {
namespace {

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

} // namespace
} // namespace korvane::test
