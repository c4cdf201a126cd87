/*
 * Tests the preferences store through its public interface, together with the text forms it relies
 * on. The store tests save through one store and load through the same or a fresh one at a
 * location owned by the fixture, covering defaults, awkward printer names and replacement. The
 * remaining tests call the preference and offset parsers directly and also check that a refused
 * text leaves the output variables alone.
 */
#include "printing/printer_preferences.h"
#include "support/preferences_location.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

class PrinterPreferencesTest : public ::testing::Test {
protected:
    PreferencesLocation location;
};

const PrinterPreferences Pages{PrintAs::Pages, 2.5, -1.25};

TEST_F(PrinterPreferencesTest, PrinterNeverChosenGetsTheDefaults) {
    const LoadedPreferences loaded = PrinterPreferencesStore(location.path()).load("Laser");

    EXPECT_EQ(loaded.preferences, PrinterPreferences{});
    // Pins the default itself; comparing only with PrinterPreferences{} would still pass if that
    // default changed.
    EXPECT_EQ(loaded.preferences.printAs, PrintAs::EscpBytes);
    EXPECT_EQ(loaded.problem, "");
}

// Printer names come from the spooler and may hold anything the store itself uses as syntax.
class PrinterNameTest : public PrinterPreferencesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PrinterNameTest, ChoiceIsKeptForAFreshStoreAndForThatPrinterOnly) {
    const std::string name = GetParam();
    // Another printer is saved first, so saving the tested name has to rewrite the settings around
    // an existing entry.
    PrinterPreferencesStore(location.path()).save("Other", {PrintAs::EscpBytes, 7, 8});
    PrinterPreferencesStore(location.path()).save(name, Pages);

    const PrinterPreferencesStore fresh(location.path());
    EXPECT_EQ(fresh.load(name).preferences, Pages);
    EXPECT_EQ(fresh.load(name).problem, "");
    EXPECT_EQ(fresh.load("Other").preferences, (PrinterPreferences{PrintAs::EscpBytes, 7, 8}));
    // The name with one more letter must not match, which would catch a lookup that compares only
    // the beginning.
    EXPECT_EQ(fresh.load(name + "x").preferences, PrinterPreferences{});
}

// The names include separators, a ready-made escape, comment and section marks, line breaks, bytes
// above 127 and a 200-character name. Unescaped, "a=b" would split at the wrong equals sign and
// "line\nfeed" would become two lines.
INSTANTIATE_TEST_SUITE_P(Names, PrinterNameTest,
                         ::testing::Values("Laser", "HP LaserJet 4 (2nd floor)", "a=b", "%41", "#hash",
                                           "[section]", "back\\slash", "tab\there", "line\nfeed", "caf\xe9",
                                           "\xd0\x9f\xd1\x80", std::string(200, 'n')),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands for the printer name.
                             return "Name" + std::to_string(info.index);
                         });

TEST_F(PrinterPreferencesTest, SavingAgainReplacesTheChoiceAndKeepsOthers) {
    const PrinterPreferencesStore store(location.path());
    store.save("Laser", Pages);
    store.save("Matrix", {PrintAs::Pages, 0, 0});
    // Differs from the first choice in every member, so a partly replaced entry would be noticed.
    store.save("Laser", {PrintAs::EscpBytes, -3, 4});

    EXPECT_EQ(store.load("Laser").preferences, (PrinterPreferences{PrintAs::EscpBytes, -3, 4}));
    EXPECT_EQ(store.load("Matrix").preferences, (PrinterPreferences{PrintAs::Pages, 0, 0}));
}

TEST_F(PrinterPreferencesTest, EmptyPrinterNameIsNotSaved) {
    EXPECT_THROW(PrinterPreferencesStore(location.path()).save("", Pages), PreferencesError);
}

TEST(PreferencesText, RoundTripsAndRefusesDamage) {
    PrinterPreferences read;
    ASSERT_TRUE(parsePreferences(formatPreferences(Pages), read));
    EXPECT_EQ(read, Pages);
    for (const char* damaged : {"", "pages", "pages,1", "laser,1,2", "pages,1,2,3", "pages,x,2",
                                "pages,1e9,0", "pages,nan,0", "pages, 1,2"}) {
        // Starts from non-default values, so a parser that stored the first fields before failing
        // on a later one, as in "pages,1", would be caught.
        PrinterPreferences untouched = Pages;
        EXPECT_FALSE(parsePreferences(damaged, untouched)) << damaged;
        EXPECT_EQ(untouched, Pages) << damaged;
    }
}

TEST(OffsetText, ReadsMillimetresWithSigns) {
    struct Case {
        const char* text;
        bool valid;
        double x;
        double y;
    };
    // The limit is inclusive: -1000 and 1000 are accepted while 1001 is refused. One sign is
    // allowed, so "+1.5" reads as 1.5 but "+-3" fails, and nothing may follow the second number.
    for (const Case& c :
         {Case{"3,-2.5", true, 3, -2.5}, Case{"+1.5,+0", true, 1.5, 0}, Case{"0,0", true, 0, 0},
          Case{"-1000,1000", true, -1000, 1000}, Case{"1001,0", false, 0, 0}, Case{"3", false, 0, 0},
          Case{"3;2", false, 0, 0}, Case{"3,2mm", false, 0, 0}, Case{"+-3,2", false, 0, 0},
          Case{",2", false, 0, 0}, Case{"1,2,3", false, 0, 0}}) {
        // 99 is not an expected result of any case, so it shows whether the parser wrote to the
        // variable.
        double x = 99;
        double y = 99;
        EXPECT_EQ(parseOffset(c.text, x, y), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(x, c.x) << c.text;
            EXPECT_EQ(y, c.y) << c.text;
        } else {
            EXPECT_EQ(x, 99) << c.text;
        }
    }
}

} // namespace
} // namespace korvane::test
