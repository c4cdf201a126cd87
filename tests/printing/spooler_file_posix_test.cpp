/*
 * Tests printing to a file on POSIX: what happens to an existing target's mode, owner and links,
 * which targets are refused, and how the temporary spool file is cleaned up. A document goes
 * through openPrinter, startDocument, writeBytes and endDocument, its bytes gathering in a spool
 * file beside an ordinary target. Devices are written without being replaced. Several tests list
 * the folder afterwards to show that no spool file stays behind.
 */
#include "printing/spool_file_posix.h"
#include "support/file_spooler_fixture.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::test {
namespace {

// Serves as both a user id and a group id that differ from root's.
constexpr uid_t Nobody = 65534;

// Acts as another user until it goes, when the tests run as root; otherwise changes nothing.
class OtherUser {
public:
    // Only the effective id changes. The real id stays root's, which is what allows the destructor
    // to switch back. switched_ stays false when the switch fails, so nothing is undone that was
    // not done.
    OtherUser() : switched_(::geteuid() == 0 && ::seteuid(Nobody) == 0) {}
    ~OtherUser() {
        if (switched_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    // A copy would switch back a second time, and the first one to go would end the change too
    // early.
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

private:
    bool switched_;
};

TEST_F(FileSpoolerTest, ReplacedFileKeepsItsPermissions) {
    const auto target = dir.write("out.prn", "old");
    std::filesystem::permissions(target, std::filesystem::perms(0640));

    printDocument(target, {"new"}, true);

    EXPECT_EQ(readWholeFile(target), "new");
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
}

TEST_F(FileSpoolerTest, ReplacedFileLosesSetIdBitsAndKeepsItsOwner) {
    const auto target = dir.write("out.prn", "old");
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    // Root can give the file to someone else, so a replacement owned by the caller would be
    // noticed. Other users may only keep the present owner.
    const uid_t owner = ::geteuid() == 0 ? Nobody : before.st_uid;
    const gid_t group = ::geteuid() == 0 ? Nobody : before.st_gid;
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    // The mode is set after the owner because chown may clear the set-id bits.
    ASSERT_EQ(::chmod(target.c_str(), 06755), 0);

    printDocument(target, {"new"}, true);

    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(readWholeFile(target), "new");
    // From 06755 only 0755 may remain: the new content must not inherit the right to run as the
    // file's owner or group.
    EXPECT_EQ(after.st_mode & 07777, 0755u);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
}

// Renaming over a file needs write permission on the folder, not on the file. With the folder open
// to all, the refusal has to come from a check of the target's own mode.
TEST_F(FileSpoolerTest, FileTheCallerMayNotWriteIsNotReplaced) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all); // the folder itself is open
    const auto target = dir.write("out.prn", "old");
    std::filesystem::permissions(target, std::filesystem::perms(0444));

    {
        // Lasts for this block only, so the checks below run as the original user again.
        OtherUser other;
        try {
            spooler.openPrinter(target);
            ADD_FAILURE() << "opened a file it may not write";
        } catch (const SpoolerError& error) {
            EXPECT_STREQ(error.what(), std::strerror(EACCES));
        }
    }

    EXPECT_EQ(readWholeFile(target), "old");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"out.prn"});
}

class LongNameTest : public FileSpoolerTest, public ::testing::WithParamInterface<std::size_t> {};

// 255 bytes is the usual limit for one file name, so a spool file named by adding to the target's
// name would be too long to create.
TEST_P(LongNameTest, FileWithTheLongestNamesIsWritten) {
    const std::string name(GetParam(), 'n');
    const auto target = dir.write(name, "old");

    printDocument(target, {"new"}, true);

    EXPECT_EQ(readWholeFile(target), "new");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(NameLengths, LongNameTest, ::testing::Values(248, 254, 255),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

TEST_F(FileSpoolerTest, SpoolFileIsRemovedOnTheWayOutOfASignal) {
    const auto target = dir.pathOf("out.prn");
    spooler.openPrinter(target);
    spooler.startDocument("job.txt");
    spooler.writeBytes("abc");
    // The target does not exist before the document ends, so the single entry is the spool file.
    ASSERT_EQ(folderEntries().size(), 1u) << "the spool file beside the target";

    // Called in mid-document, with neither endDocument nor cancelDocument before it, as when a
    // signal stops the program.
    removeSpoolFileForSignal();

    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(FileSpoolerTest, LinkedTargetIsWrittenThroughTheLink) {
    const auto real = dir.write("real.prn", "old");
    const auto link = dir.pathOf("link.prn");
    std::filesystem::create_symlink(real, link);

    printDocument(link, {"new"}, true);

    // Renaming onto the link itself would leave a regular file here and the old text in the real
    // one.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readWholeFile(real), "new");
}

TEST_F(FileSpoolerTest, DeviceTargetGetsTheBytesWithoutBeingReplaced) {
    printDocument("/dev/null", {"abc"}, true);

    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    // Still a character device: a rename, which root could carry out, would have put a regular
    // file in its place.
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST_F(FileSpoolerTest, FailuresCarryTheSystemsReason) {
    const std::vector<std::pair<std::string, int>> table{{dir.pathOf("no/such/folder.prn"), ENOENT},
                                                         {dir.path().string(), EISDIR}};
    for (const auto& [target, error] : table) {
        try {
            spooler.openPrinter(target);
            ADD_FAILURE() << target;
        } catch (const SpoolerError& failure) {
            EXPECT_STREQ(failure.what(), std::strerror(error)) << target;
        }
    }
    // /dev/full opens normally but fails writes with ENOSPC. The three calls here stand outside
    // the try block, so the error must surface in endDocument and not sooner.
    spooler.openPrinter("/dev/full");
    spooler.startDocument("job.txt");
    spooler.writeBytes("abc");
    try {
        spooler.endDocument();
        ADD_FAILURE() << "/dev/full took the document";
    } catch (const SpoolerError& failure) {
        EXPECT_STREQ(failure.what(), std::strerror(ENOSPC));
    }
}

} // namespace
} // namespace korvane::test
