#include "journal.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace korvane::watch {
namespace {

struct EntryCase {
    std::string label;
    JournalEntry entry;
};

void PrintTo(const EntryCase& entryCase, std::ostream* out) {
    *out << entryCase.label;
}

class EntryText : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryText, ReadsBackWhatWasWritten) {
    const JournalEntry& entry = GetParam().entry;
    const JournalEntry read = parseEntry(entryText(entry));
    EXPECT_EQ(read.number, entry.number);
    EXPECT_EQ(read.name, entry.name);
    EXPECT_EQ(read.state, entry.state);
    EXPECT_EQ(read.printer, entry.printer);
    EXPECT_EQ(read.jobId, entry.jobId);
    EXPECT_EQ(read.reason, entry.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryText,
    testing::Values(EntryCase{"Claimed", {1, "report.txt", EntryState::Claimed, "", 0, ""}},
                    EntryCase{"Sending", {42, "A B.prn", EntryState::Sending, "Office Printer", 1234, ""}},
                    EntryCase{"LineBreaksAndBackslashes",
                              {7, "two\nlines\\n.txt", EntryState::Failed, "p\\q", 0, "I/O error 5\nreason"}},
                    EntryCase{"EightBitName",
                              {9, "\xd0\xbe\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt", EntryState::Confirmed, "Q",
                               99, ""}}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.label; });

TEST(EntryTextTest, RefusesTextThatIsNoWholeEntry) {
    const std::string whole = entryText({3, "a.txt", EntryState::Sending, "Q", 5, ""});
    EXPECT_THROW(parseEntry(""), std::runtime_error);
    EXPECT_THROW(parseEntry(whole.substr(0, whole.size() / 2)), std::runtime_error);
    std::string unknownState = whole;
    unknownState.replace(unknownState.find("sending"), 7, "printing");
    EXPECT_THROW(parseEntry(unknownState), std::runtime_error);
}

TEST(JournalTest, EntriesSurviveARestartInOrderAndNumbersGoOn) {
    const test::TempDir folder;
    {
        Journal journal(folder.path());
        JournalEntry first = journal.open("first.txt");
        JournalEntry second = journal.open("second.txt");
        JournalEntry third = journal.open("third.txt");
        second.state = EntryState::Sending;
        second.jobId = 17;
        journal.record(second);
        journal.close(first);
        std::ofstream(journal.claimedFile(third)) << "claimed";
    }
    Journal restarted(folder.path());
    const auto entries = restarted.unfinished();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "second.txt");
    EXPECT_EQ(entries[0].state, EntryState::Sending);
    EXPECT_EQ(entries[0].jobId, 17);
    EXPECT_EQ(entries[1].name, "third.txt");
    EXPECT_GT(restarted.open("fourth.txt").number, entries[1].number)
        << "a new claim must not take an old number";
}

TEST(JournalTest, AnEntryItCannotReadStopsTheStartRatherThanBeGuessed) {
    const test::TempDir folder;
    Journal journal(folder.path());
    std::ofstream(journal.claimFolder() / "5.entry") << "garbage";
    EXPECT_THROW(journal.unfinished(), std::runtime_error);
}

// A crash between writing a step and renaming it into place leaves the write beside the entry; the
// restart goes on from the step before and leaves no such file behind in the claim folder.
TEST(JournalTest, WritesACrashCutShortAreDroppedAtTheRestart) {
    const test::TempDir folder;
    JournalEntry claimed;
    {
        Journal journal(folder.path());
        claimed = journal.open("claimed.txt");
        JournalEntry sending = claimed;
        sending.state = EntryState::Sending;
        const std::string step = entryText(sending);
        std::ofstream(journal.claimFolder() / (std::to_string(claimed.number) + ".entry.new"))
            << step.substr(0, step.size() / 2);
        std::ofstream(journal.claimFolder() / "9.entry.new")
            << entryText({9, "never.txt", EntryState::Claimed, "", 0, ""});
    }
    Journal restarted(folder.path());
    const auto entries = restarted.unfinished();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "claimed.txt");
    EXPECT_EQ(entries[0].state, EntryState::Claimed);
    restarted.close(entries[0]);
    EXPECT_TRUE(std::filesystem::is_empty(restarted.claimFolder()));
}

} // namespace
} // namespace korvane::watch
