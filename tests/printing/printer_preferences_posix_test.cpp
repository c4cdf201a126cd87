/*
 * Tests the file-backed preferences store on POSIX: where the file lives, what loading gives when
 * it is damaged or unreadable, and when saving must fail. Each test works in its own temporary
 * folder, either writing printers.conf by hand or letting the store create it, and then reads the
 * outcome back through the store. Loading reports trouble in the problem text beside default
 * preferences, while saving throws PreferencesError.
 */
#include "printing/printer_preferences.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace korvane::test {
namespace {

::testing::AssertionResult holds(const std::string& text, const std::string& part) {
    // Returns an assertion result instead of a bool so that a failure shows both the whole text
    // and the part that was sought.
    if (text.find(part) != std::string::npos) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "'" << text << "' lacks '" << part << "'";
}

// Both offsets are exact in binary, so they can be compared with == after a trip through text.
const PrinterPreferences Pages{PrintAs::Pages, 2.5, -1.25};

class PrinterPreferencesFileTest : public ::testing::Test {
protected:
    std::string settingsFile() const { return dir.pathOf("printers.conf"); }
    // Builds a new store for each use, so a later load cannot be answered from anything an earlier
    // store object remembered.
    PrinterPreferencesStore store() const { return PrinterPreferencesStore(dir.path().string()); }

    TempDir dir;
};

TEST_F(PrinterPreferencesFileTest, UserStoreFollowsXdgConfigHomeElseHome) {
    {
        // The block ends this setting before the HOME half begins; otherwise the two halves would
        // overlap.
        ScopedEnvironment config("XDG_CONFIG_HOME", dir.pathOf("config"));
        EXPECT_EQ(PrinterPreferencesStore().location(), dir.pathOf("config") + "/korvane");
        PrinterPreferencesStore().save("Laser", Pages);
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.pathOf("config") + "/korvane/printers.conf"));
    }
    ScopedEnvironment noConfig("XDG_CONFIG_HOME", "");
    ScopedEnvironment home("HOME", dir.pathOf("home"));
    EXPECT_EQ(PrinterPreferencesStore().location(), dir.pathOf("home") + "/.config/korvane");
    // "Laser" was saved under the other folder, so defaults here show that the two locations are
    // not mixed.
    EXPECT_EQ(PrinterPreferencesStore().load("Laser").preferences, PrinterPreferences{});
}

struct DamagedFile {
    const char* name;
    std::string text;
};

// WithParamInterface adds the parameter to the existing fixture, which already derives from
// testing::Test.
class DamagedFileTest : public PrinterPreferencesFileTest,
                        public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, GivesTheDefaultsAndSaysWhy) {
    dir.write("printers.conf", GetParam().text);

    const LoadedPreferences loaded = store().load("Laser");

    // This holds for GoodThenBad too, where the "Laser" line itself is sound: one damaged line is
    // enough for loading to fall back to the defaults.
    EXPECT_EQ(loaded.preferences, PrinterPreferences{});
    EXPECT_TRUE(holds(loaded.problem, "the printer settings in " + settingsFile() + " are damaged"));
    EXPECT_TRUE(holds(loaded.problem, "the defaults are used"));
}

TEST_P(DamagedFileTest, SavingDropsTheDamageAndKeepsWhatWasRead) {
    dir.write("printers.conf", GetParam().text);

    store().save("Matrix", Pages);

    // The empty problem shows that saving rewrote the file without the damaged text instead of
    // appending to it.
    EXPECT_EQ(store().load("Matrix").problem, "");
    EXPECT_EQ(store().load("Matrix").preferences, Pages);
}

// Binary passes its length of 6 explicitly because the text begins with a zero byte, at which a
// plain C string would end. TooLarge is 1048577 bytes, one more than 1 MiB.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         ::testing::Values(DamagedFile{"NoEquals", "Laser pages,1,2\n"},
                                           DamagedFile{"BadChoice", "Laser=laser,1,2\n"},
                                           DamagedFile{"BadNumber", "Laser=pages,one,2\n"},
                                           DamagedFile{"CutEscape", "Laser%4=pages,1,2\n"},
                                           DamagedFile{"BadEscape", "Las%zzer=pages,1,2\n"},
                                           DamagedFile{"Binary", std::string("\x00\xff\x1b@=\x01", 6)},
                                           DamagedFile{"GoodThenBad", "Laser=pages,1,2\nMatrix=\n"},
                                           DamagedFile{"TooLarge", std::string((1 << 20) + 1, '#')}),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

TEST_F(PrinterPreferencesFileTest, SavingOverADamagedFileKeepsItsGoodLines) {
    dir.write("printers.conf", "Laser=pages,1,2\ngarbage\n");

    store().save("Matrix", Pages);

    // The sound line survives the rewrite: "Laser=pages,1,2" comes back as Pages, 1, 2, although
    // loading it before the save would have given the defaults.
    EXPECT_EQ(store().load("Laser").preferences, (PrinterPreferences{PrintAs::Pages, 1, 2}));
}

// Root may write anywhere its mode forbids, so these stores are unwritable by their shape.
TEST_F(PrinterPreferencesFileTest, SettingsFileThatIsAFolderGivesTheDefaultsAndCannotBeSaved) {
    // A folder in the file's place can be neither read nor overwritten as a file, whoever runs the
    // test.
    std::filesystem::create_directory(settingsFile());

    const LoadedPreferences loaded = store().load("Laser");
    EXPECT_EQ(loaded.preferences, PrinterPreferences{});
    EXPECT_TRUE(holds(loaded.problem, "cannot read the printer settings " + settingsFile() + " ("));

    try {
        store().save("Laser", Pages);
        FAIL() << "saved into a folder";
    } catch (const PreferencesError& error) {
        EXPECT_TRUE(holds(error.what(), "cannot save the printer settings in " + settingsFile() + ": "));
    }
}

TEST_F(PrinterPreferencesFileTest, FolderThatCannotBeMadeFailsTheSaveOnly) {
    // A path below a regular file can never become a folder. Loading sees this as no settings yet,
    // with no problem to report, and only saving has to fail.
    const std::string blocker = dir.write("not-a-folder", "x");
    const PrinterPreferencesStore blocked(blocker + "/korvane");

    EXPECT_EQ(blocked.load("Laser").preferences, PrinterPreferences{});
    EXPECT_EQ(blocked.load("Laser").problem, "");
    EXPECT_THROW(blocked.save("Laser", Pages), PreferencesError);
}

TEST_F(PrinterPreferencesFileTest, ReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes read-only files";
    }
    store().save("Laser", Pages);
    // The mode becomes owner-read alone, so the save must be refused while the final load can
    // still prove that the old choice is intact.
    std::filesystem::permissions(settingsFile(), std::filesystem::perms::owner_read);

    EXPECT_THROW(store().save("Laser", {}), PreferencesError);
    EXPECT_EQ(store().load("Laser").preferences, Pages);
}

} // namespace
} // namespace korvane::test
