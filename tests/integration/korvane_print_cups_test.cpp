#include "escp_stream.h"
#include "private_scheduler.h"
#include "program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const std::string Program = KORVANE_PRINT_PROGRAM;

TEST(KorvanePrintListing, NamesTheQueuesOnePerLineInTheSchedulersOrder) {
    const PrivateScheduler& scheduler = PrivateScheduler::shared();
    const std::string expected = "Korvane-Alpha\nKorvane-Mike\nKorvane-Zulu\n";

    const ProgramResult byOption = runProgram({Program, "-L", "-H", scheduler.server()});
    EXPECT_EQ(byOption.status, 0);
    EXPECT_EQ(byOption.out, expected);
    EXPECT_EQ(byOption.err, "");

    const ProgramResult byVariable =
        runProgram({Program, "--list-printers"}, {"CUPS_SERVER=" + scheduler.server()});
    EXPECT_EQ(byVariable.status, 0);
    EXPECT_EQ(byVariable.out, expected);
}

TEST(KorvanePrintListing, IsEmptyAndSuccessfulWithoutPrintersOrScheduler) {
    PrivateScheduler scheduler({});
    const ProgramResult noPrinters = runProgram({Program, "-L", "-H", scheduler.server()});
    EXPECT_EQ(noPrinters.status, 0);
    EXPECT_EQ(noPrinters.out, "");

    scheduler.killScheduler();
    const ProgramResult noScheduler = runProgram({Program, "-L", "-H", scheduler.server()});
    EXPECT_EQ(noScheduler.status, 0);
    EXPECT_EQ(noScheduler.out, "");
    EXPECT_EQ(noScheduler.err, "");
}

class KorvanePrintPrinting : public testing::Test {
protected:
    TempDir folder;
    const std::string input = folder.write("input.txt", "first\r\n\x1B\xFF\n");
    const std::string expected = escpStream(2, "first\n\x1B\xFF\n");
};

TEST_F(KorvanePrintPrinting, PrintsOnTheNamedPrinter) {
    const PrivateScheduler& scheduler = PrivateScheduler::shared();
    const std::string queue = "Korvane-Zulu";
    const std::size_t before = scheduler.printedJobs(queue).size();

    const ProgramResult result = runProgram(
        {Program, "-P", queue, "-H", scheduler.server(), "-m", "condensed", "--no-convert", input});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "Pages: 1\n");
    const auto jobs = scheduler.waitForJobs(queue, before + 1);
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back(), expected);
}

TEST_F(KorvanePrintPrinting, WithoutAPrinterNameUsesTheDefaultPrinter) {
    const PrivateScheduler& scheduler = PrivateScheduler::shared();
    const std::string queue = PrivateScheduler::sharedDefaultQueue();
    const std::size_t before = scheduler.printedJobs(queue).size();

    const ProgramResult result =
        runProgram({Program, "-m", "2", "--no-convert", input}, {"CUPS_SERVER=" + scheduler.server()});

    EXPECT_EQ(result.status, 0) << result.err;
    const auto jobs = scheduler.waitForJobs(queue, before + 1);
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back(), expected);
}

TEST_F(KorvanePrintPrinting, WithoutADefaultPrinterUsesTheFirstListed) {
    PrivateScheduler scheduler({"Korvane-Second", "Korvane-First"});
    const ProgramResult result =
        runProgram({Program, "-H", scheduler.server(), "-m", "2", "--no-convert", input});

    EXPECT_EQ(result.status, 0) << result.err;
    const auto jobs = scheduler.waitForJobs("Korvane-First", 1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.back(), expected);
    EXPECT_TRUE(scheduler.printedJobs("Korvane-Second").empty());
}

TEST_F(KorvanePrintPrinting, FailsLikeTheWindowWhenThePrinterCannotBeOpenedAndSaysWhy) {
    PrivateScheduler scheduler({});
    const std::string noPrinters =
        "korvane-print: Error open printer: .\n"
        "korvane-print: no printers are set up; list them with -L, or print to a file with -o\n";
    const ProgramResult withoutName = runProgram({Program, "-H", scheduler.server(), input});
    EXPECT_EQ(withoutName.status, 1);
    EXPECT_EQ(withoutName.err, noPrinters);

    // The second line is the scheduler's own answer.
    const ProgramResult missing =
        runProgram({Program, "-H", scheduler.server(), "-P", "Korvane-Missing", input});
    EXPECT_EQ(missing.status, 1);
    const std::string firstLine = "korvane-print: Error open printer: Korvane-Missing.\n";
    ASSERT_TRUE(missing.err.starts_with(firstLine + "korvane-print: ")) << missing.err;
    const std::string reason = missing.err.substr(firstLine.size());
    EXPECT_GT(reason.size(), std::string("korvane-print: \n").size()) << missing.err;
    EXPECT_EQ(reason.find('\n'), reason.size() - 1) << "one line: " << missing.err;
}

} // namespace
} // namespace korvane::test
