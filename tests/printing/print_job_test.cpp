#include "printing/code_page.h"
#include "printing/print_job.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace korvane::test {
namespace {

using namespace std::string_literals;

const std::string Opening = "\x1B\x52\x02"s;
const std::string Standard = "\x1B\x21\x00"s;
const std::string Closing = "\x1B\x21\x00"s;

// "L1\r\n" ... "Ln\r\n"
std::string numberedLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) {
        text += "L" + std::to_string(line) + "\r\n";
    }
    return text;
}

class PrintJobTest : public ::testing::Test {
protected:
    bool print(std::string_view content) {
        fileName = dir.write("job.txt", content);
        return PrintFile(fileName, settings, display, spooler);
    }

    // The number of lines written before each page end (spooler page end or blank lines).
    std::vector<int> pageEndsAfterLine() const {
        std::vector<int> ends;
        int lines = 0;
        for (const auto& entry : log) {
            if (entry.starts_with("write L")) {
                ++lines;
            } else if (entry == "endPage" ||
                       (entry == "write \r\n" && (ends.empty() || ends.back() != lines))) {
                ends.push_back(lines);
            }
        }
        return ends;
    }

    int count(const std::string& entry) const { return static_cast<int>(std::ranges::count(log, entry)); }

    TempDir dir;
    std::string fileName;
    EventLog log;
    RecordingSpooler spooler{log};
    RecordingSettings settings{log};
    RecordingDisplay display{log};
};

TEST_F(PrintJobTest, OneLineFileGivesTheWholeStreamAndCallOrder) {
    ASSERT_TRUE(print("abc"));

    EXPECT_EQ(spooler.stream, "\x1B\x52\x02\x1B\x21\x00"
                              "abc\x0A\x1B\x21\x00"s);
    const EventLog expected{"read printerName",  "openPrinter Printer", "startDocument",
                            "startPage",         "write " + Opening,    "read printMode",
                            "write " + Standard, "read convertToOem",   "write abc\n",
                            "read pageLines",    "write " + Closing,    "endPage",
                            "showPageCount 1",   "endDocument",         "closePrinter"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(spooler.documentName, fileName);
    EXPECT_EQ(display.pageLabel, 1);
}

TEST_F(PrintJobTest, EmptyFileSendsOnlyTheCommandsAndCountsNoPage) {
    display.pageLabel = 7; // what an earlier job left on the label

    ASSERT_TRUE(print(""));

    EXPECT_EQ(spooler.stream, Opening + Standard + Closing);
    EXPECT_EQ(count("endPage"), 0);
    EXPECT_EQ(display.pageLabel, 7);
    EXPECT_EQ(display.maximum, 0u);
    EXPECT_EQ(display.positions, std::vector<std::uint64_t>{0});
    EXPECT_EQ(log.back(), "closePrinter");
    EXPECT_EQ(count("endDocument"), 1);
}

TEST_F(PrintJobTest, LinesKeepEveryByteButTheirLineEnd) {
    ASSERT_TRUE(print("a\x00\x09\x0C\x1B"
                      "b\r\n\r\nc\n"s));

    EXPECT_EQ(spooler.stream, Opening + Standard +
                                  "a\x00\x09\x0C\x1B"
                                  "b\n\nc\n"s +
                                  Closing);
}

struct ModeCase {
    int mode;
    std::string sequence;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << "mode " << c.mode;
}

class PrintModeTest : public PrintJobTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PrintModeTest, ModeSequenceFollowsTheCharacterSetCommand) {
    settings.mode = GetParam().mode;

    ASSERT_TRUE(print("abc\r\n"));

    EXPECT_EQ(spooler.stream, Opening + GetParam().sequence + "abc\n" + Closing);
}

INSTANTIATE_TEST_SUITE_P(AllModes, PrintModeTest,
                         ::testing::Values(ModeCase{0, "\x1B\x21\x00"s}, ModeCase{1, "\x1B\x21\x01"s},
                                           ModeCase{2, "\x1B\x21\x04"s}, ModeCase{3, "\x1B\x21\x05"s},
                                           ModeCase{-1, ""}, ModeCase{4, ""}));

struct PaginationCase {
    int lines;
    double pageLines;
    std::vector<int> pageEnds; // lines written before each spooler page end, the final one included
};

void PrintTo(const PaginationCase& c, std::ostream* out) {
    *out << c.lines << " lines, " << c.pageLines << " page lines";
}

class PaginationTest : public PrintJobTest, public ::testing::WithParamInterface<PaginationCase> {};

TEST_P(PaginationTest, PageEndsAfterTheLineWhoseCounterReachesPageLines) {
    const auto& param = GetParam();
    settings.lines = param.pageLines;

    ASSERT_TRUE(print(numberedLines(param.lines)));

    EXPECT_EQ(pageEndsAfterLine(), param.pageEnds);
    EXPECT_EQ(display.pageLabel, static_cast<std::int64_t>(param.pageEnds.size()));
    // Every page end inside the file lets waiting events run and opens the next page.
    EXPECT_EQ(count("startPage"), display.eventRounds + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, PaginationTest,
    ::testing::Values(PaginationCase{134, 66, {67, 134}}, PaginationCase{135, 66, {67, 134, 135}},
                      PaginationCase{67, 66, {67}}, PaginationCase{66, 66, {66}},
                      PaginationCase{140, 66.5, {68, 136, 140}}, PaginationCase{3, 0, {1, 2, 3}},
                      PaginationCase{3, -2.5, {1, 2, 3}}, PaginationCase{5, 1, {2, 4, 5}},
                      PaginationCase{5, 1.0001, {3, 5}}, PaginationCase{4, std::nan(""), {4}}));

TEST_F(PrintJobTest, FinalPageThatHoldsNoLineIsNeitherEndedNorCounted) {
    ASSERT_TRUE(print(numberedLines(134)));

    EXPECT_EQ(count("endPage"), 2);
    EXPECT_EQ(count("startPage"), 3);
    EXPECT_EQ(log[log.size() - 3], "write " + Closing);
    EXPECT_EQ(log[log.size() - 2], "endDocument");
    EXPECT_EQ(display.eventRounds, 2);
}

struct ManualFeedCase {
    double pageLines;
    double manualLength;
    int lines;
    std::vector<int> pageEnds; // lines written before each page end
    int pairsPerPageEnd;
};

void PrintTo(const ManualFeedCase& c, std::ostream* out) {
    *out << c.lines << " lines, " << c.pageLines << " page lines, page length " << c.manualLength;
}

class ManualFeedTest : public PrintJobTest, public ::testing::WithParamInterface<ManualFeedCase> {};

TEST_P(ManualFeedTest, BlankLinesFillThePageUpToItsLength) {
    const auto& param = GetParam();
    settings.automatic = false;
    settings.lines = param.pageLines;
    settings.manualLength = param.manualLength;

    ASSERT_TRUE(print(numberedLines(param.lines)));

    std::string expected = Opening + Standard;
    for (int line = 1; line <= param.lines; ++line) {
        expected += "L" + std::to_string(line) + "\n";
        if (std::ranges::find(param.pageEnds, line) != param.pageEnds.end()) {
            for (int pair = 0; pair < param.pairsPerPageEnd; ++pair) {
                expected += "\r\n";
            }
        }
    }
    expected += Closing;
    EXPECT_EQ(spooler.stream, expected);
    EXPECT_EQ(count("startPage"), 1) << "manual feed keeps one page open";
    EXPECT_EQ(count("read manualPageLength"), static_cast<int>(param.pageEnds.size()));
}

INSTANTIATE_TEST_SUITE_P(
    PageLengths, ManualFeedTest,
    ::testing::Values(ManualFeedCase{66, 67, 135, {67, 134}, 2},     // the defaults: 67 - 66 + 1
                      ManualFeedCase{66, 67.9, 134, {67, 134}, 2},   // truncated to 67
                      ManualFeedCase{66, 66, 67, {67}, 1},           // length equal to the counter
                      ManualFeedCase{66, 60, 134, {67, 134}, 0},     // length below the counter
                      ManualFeedCase{0, -0.5, 3, {1, 2, 3}, 1},      // -0.5 truncates to 0 = counter
                      ManualFeedCase{0, -1.5, 3, {1, 2, 3}, 0},      // -1 is below the counter
                      ManualFeedCase{2, 5, 6, {3, 6}, 4},            // 5 - 2 + 1
                      ManualFeedCase{0, -1e30, 2, {1, 2}, 0},        // saturates at the lowest int
                      ManualFeedCase{0, std::nan(""), 2, {1, 2}, 1}) // unreadable counts as 0
);

TEST_F(PrintJobTest, ManualFeedEndsTheFinalPageOnlyWhenItHoldsALine) {
    settings.automatic = false;

    ASSERT_TRUE(print(numberedLines(135)));

    EXPECT_EQ(count("endPage"), 1);
    EXPECT_EQ(display.pageLabel, 3);
}

TEST_F(PrintJobTest, FeedModeIsReadAtEachPageEnd) {
    settings.lines = 0;
    ASSERT_TRUE(print(numberedLines(2)));

    EXPECT_EQ(count("read automaticFeed"), 2);
    EXPECT_EQ(count("read manualPageLength"), 0) << "automatic feed needs no page length";
}

TEST_F(PrintJobTest, ConversionTranslatesEveryByteAndKeepsTheLength) {
    SetCodePages({1251, 866});
    settings.convert = true;

    ASSERT_TRUE(print("\xC0\x00\xFF\xA8\xB9z\r\n"s));

    EXPECT_EQ(spooler.stream, Opening + Standard + "\x80\x00\xEF\xF0\xFCz\n"s + Closing);
}

TEST_F(PrintJobTest, ConversionOffSendsTheBytesAsRead) {
    SetCodePages({1251, 866});

    ASSERT_TRUE(print("\xC0\x00\xFF\r\n"s));

    EXPECT_EQ(spooler.stream, Opening + Standard + "\xC0\x00\xFF\n"s + Closing);
}

TEST_F(PrintJobTest, ConversionSettingCountsFromTheNextLine) {
    SetCodePages({1251, 866});
    settings.convertSequence = {true, false, true};

    ASSERT_TRUE(print("\xFF\r\n\xFF\r\n\xFF\r\n"));

    EXPECT_EQ(spooler.stream, Opening + Standard + "\xEF\n\xFF\n\xEF\n" + Closing);
}

TEST_F(PrintJobTest, ProgressGrowsByTheWrittenCountUpToTheFileSize) {
    ASSERT_TRUE(print("ab\r\ncd\r\n"));

    EXPECT_EQ(display.maximum, 8u);
    EXPECT_EQ(display.positions, (std::vector<std::uint64_t>{0, 3, 6}));
}

TEST_F(PrintJobTest, ProgressNeverPassesTheMaximum) {
    spooler.reportWriteCount(1000);

    ASSERT_TRUE(print("ab\r\ncd\r\n"));

    EXPECT_EQ(display.positions, (std::vector<std::uint64_t>{0, 8, 8}));
}

TEST_F(PrintJobTest, PageLabelKeepsTheEarlierJobsCountUntilTheFirstPageEnd) {
    display.pageLabel = 5;
    settings.lines = 1;

    ASSERT_TRUE(print("a\r\nb\r\nc\r\n"));

    const auto firstShow = std::ranges::find(log, "showPageCount 1");
    ASSERT_NE(firstShow, log.end());
    EXPECT_EQ(*std::prev(firstShow), "startPage") << "shown right after the page end";
    EXPECT_EQ(*std::next(firstShow), "processEvents");
    EXPECT_EQ(display.pageLabel, 2);
}

TEST_F(PrintJobTest, EmptyFileNameIsReportedAndNothingElseHappens) {
    ASSERT_FALSE(PrintFile("", settings, display, spooler));

    EXPECT_EQ(log, EventLog{"showMessage File:  not exist."});
    EXPECT_FALSE(display.maximum.has_value());
}

TEST_F(PrintJobTest, MissingFileOrFolderIsReportedByName) {
    for (const auto& name : {dir.pathOf("missing.txt"), dir.path().string()}) {
        log.clear();
        ASSERT_FALSE(PrintFile(name, settings, display, spooler));
        EXPECT_EQ(log, EventLog{"showMessage File: " + name + " not exist."});
    }
}

TEST_F(PrintJobTest, PrinterThatCannotBeOpenedIsReportedAndTheFileIsLeftAlone) {
    spooler.refuseOpen();
    settings.printer = "";

    ASSERT_FALSE(print("abc\r\n"));

    EXPECT_EQ(log, (EventLog{"read printerName", "openPrinter ", "showMessage Error open printer: ."}));
    EXPECT_FALSE(display.maximum.has_value());
}

struct SpoolerFailureCase {
    std::string call;
    int occurrence;
};

void PrintTo(const SpoolerFailureCase& c, std::ostream* out) {
    *out << c.call << " #" << c.occurrence;
}

class SpoolerFailureTest : public PrintJobTest, public ::testing::WithParamInterface<SpoolerFailureCase> {};

TEST_P(SpoolerFailureTest, JobStopsCancelsAndReportsThePrinter) {
    display.pageLabel = 9;
    settings.lines = 0;
    spooler.failOn(GetParam().call, GetParam().occurrence);

    ASSERT_FALSE(print("a\r\nb\r\nc\r\n"));

    const auto failure = std::ranges::find(log, GetParam().call + " failed");
    ASSERT_NE(failure, log.end());
    const EventLog rest(std::next(failure), log.end());
    EXPECT_EQ(rest,
              (EventLog{"cancelDocument", "closePrinter", "showMessage Error writing to printer: Printer."}));
    EXPECT_EQ(count("endDocument"), GetParam().call == "endDocument" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCall, SpoolerFailureTest,
                         ::testing::Values(SpoolerFailureCase{"startDocument", 1},
                                           SpoolerFailureCase{"startPage", 1}, SpoolerFailureCase{"write", 1},
                                           SpoolerFailureCase{"write", 3}, SpoolerFailureCase{"endPage", 1},
                                           SpoolerFailureCase{"startPage", 2}, SpoolerFailureCase{"write", 6},
                                           SpoolerFailureCase{"endDocument", 1}));

TEST_F(PrintJobTest, FailedManualFeedStopsTheJob) {
    settings.automatic = false;
    settings.lines = 0;
    spooler.failOn("write", 4); // the first blank line

    ASSERT_FALSE(print("a\r\nb\r\n"));

    EXPECT_EQ(spooler.stream, Opening + Standard + "a\n");
    EXPECT_EQ(display.messages, std::vector<std::string>{"Error writing to printer: Printer."});
}

} // namespace
} // namespace korvane::test
