#include "preview/page_spooler.h"
#include "recording_sheet_sink.h"
#include "render_test_support.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// A full form of standard text: 66 lines of 80 characters each.
std::string fullForms(int pages) {
    std::string text;
    for (int line = 0; line < 66 * pages; ++line) {
        text += std::string(80, 'X') + "\r\n";
    }
    return text;
}

struct Job {
    explicit Job(preview::SheetSize sheet, const preview::PaperSettings& paper = preview::letterPaper(),
                 double offsetX = 0, double offsetY = 0) {
        auto owned = std::make_unique<RecordingSheetSink>(sheet);
        sink = owned.get();
        preview::RenderSettings settings;
        settings.paper = paper;
        spooler = std::make_unique<preview::PageSpooler>(std::move(owned), settings, offsetX, offsetY);
    }

    // Prints the stream in pieces as the job writes lines; rethrows the spooler's failure.
    void print(const std::string& stream) {
        spooler->openPrinter("Laser");
        spooler->startDocument("job.txt");
        for (std::size_t at = 0; at < stream.size(); at += 100) {
            spooler->writeBytes(std::string_view(stream).substr(at, 100));
        }
        spooler->endDocument();
    }

    RecordingSheetSink* sink = nullptr;
    std::unique_ptr<preview::PageSpooler> spooler;
};

TEST(PageSpooler, EachFormPageIsOneSheetWhollyOnIt) {
    Job job(preview::a4Sheet());
    job.print(jobStream(0, true, fullForms(3)));

    EXPECT_EQ(job.sink->calls, (std::vector<std::string>{"open Laser", "begin job.txt", "end"}));
    ASSERT_EQ(job.sink->sheets.size(), 3u);
    EXPECT_EQ(job.spooler->sheetsPrinted(), 3u);
    for (const SheetInk& ink : job.sink->sheets) {
        // 80 columns of 10 cpi are 8 in wide at full size; 66 lines reach 11 in down.
        EXPECT_GT(ink.right - ink.left, 8 * 72 - 10);
        EXPECT_GE(ink.left, 0);
        EXPECT_LE(ink.right, preview::a4Sheet().width);
        EXPECT_GT(ink.bottom, 10.5 * 72);
        EXPECT_LE(ink.bottom, 11 * 72 + 1);
    }
}

TEST(PageSpooler, WideCarriageIsScaledDownNotCut) {
    std::string text;
    for (int line = 0; line < 66; ++line) {
        text += std::string(136, 'W') + "\r\n";
    }
    Job job(preview::a4Sheet(), preview::widePaper());
    job.print(jobStream(0, true, text)); // 136 columns of 10 cpi on the 13.6 in carriage

    ASSERT_EQ(job.sink->sheets.size(), 1u);
    const SheetInk& ink = job.sink->sheets.front(); // whole points around the ink
    EXPECT_GE(ink.left, -1);
    EXPECT_LE(ink.right, preview::a4Sheet().width + 1);
    EXPECT_GT(ink.right - ink.left, 0.9 * preview::a4Sheet().width);
}

TEST(PageSpooler, OffsetMovesEverySheet) {
    Job still(preview::letterSheet());
    Job moved(preview::letterSheet(), preview::letterPaper(), 10, 5);
    still.print(jobStream(0, true, fullForms(1)));
    moved.print(jobStream(0, true, fullForms(1)));

    ASSERT_EQ(moved.sink->sheets.size(), 1u);
    EXPECT_NEAR(moved.sink->sheets[0].left - still.sink->sheets[0].left, 10 * 72 / 25.4, 0.5);
    EXPECT_NEAR(moved.sink->sheets[0].top - still.sink->sheets[0].top, 5 * 72 / 25.4, 0.5);
}

// A printer that fails anywhere in the job leaves nothing printed, and the failure is the job's.
class FailingSinkTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FailingSinkTest, JobFailsWithTheReasonAndIsAborted) {
    Job job(preview::letterSheet());
    job.sink->failAt = GetParam();

    try {
        job.print(jobStream(0, true, fullForms(3)));
        FAIL() << "the job went through";
    } catch (const SpoolerError& error) {
        EXPECT_EQ(std::string(error.what()), std::string("the printer failed at ") + GetParam());
    }
    EXPECT_TRUE(job.sink->sheets.empty());
    EXPECT_EQ(std::count(job.sink->calls.begin(), job.sink->calls.end(), "end"), 0);
    if (std::string(GetParam()) != "open" && std::string(GetParam()) != "begin") {
        EXPECT_EQ(job.sink->calls.back(), "abort");
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingSinkTest,
                         ::testing::Values("open", "begin", "sheet 2", "sheet 3", "end"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST(PageSpooler, CancelledJobIsAbortedAndTheNextOnePrints) {
    Job job(preview::letterSheet());
    job.spooler->openPrinter("Laser");
    job.spooler->startDocument("first");
    job.spooler->writeBytes(jobStream(0, true, fullForms(2)));
    job.spooler->cancelDocument();
    job.spooler->startDocument("second");
    job.spooler->writeBytes(jobStream(0, true, fullForms(1)));
    job.spooler->endDocument();

    EXPECT_EQ(job.sink->calls,
              (std::vector<std::string>{"open Laser", "begin first", "abort", "begin second", "end"}));
    EXPECT_EQ(job.sink->sheets.size(), 1u);
}

} // namespace
} // namespace korvane::test
