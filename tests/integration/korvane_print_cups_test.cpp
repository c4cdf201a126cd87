/*
 * Runs the command-line program as a child process against a private print scheduler or a server
 * that never answers, and checks its exit status, its output and the bytes that reach a queue.
 * Each run is pointed at its server by -H or by CUPS_SERVER in the child's environment. Tests on
 * the shared scheduler count a queue's jobs before they print, because other tests may have left
 * jobs there. Tests that need no queues, particular queues or a stopped scheduler start their own.
 */
#include "escp_stream.h"
#include "private_scheduler.h"
#include "program_run.h"
#include "support/silent_server.h"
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

    // Without -H, the variable alone has to lead the program to the private scheduler.
    const ProgramResult byVariable =
        runProgram({Program, "--list-printers"}, {"CUPS_SERVER=" + scheduler.server()});
    EXPECT_EQ(byVariable.status, 0);
    EXPECT_EQ(byVariable.out, expected);
}

TEST(KorvanePrintListing, IsEmptyAndSuccessfulWithoutPrinters) {
    PrivateScheduler scheduler({});
    const ProgramResult noPrinters = runProgram({Program, "-L", "-H", scheduler.server()});
    EXPECT_EQ(noPrinters.status, 0);
    EXPECT_EQ(noPrinters.out, "");
    EXPECT_EQ(noPrinters.err, "");
}

// A scheduler that is gone, or one that takes the connection and never answers, fails the listing
// with the reason, which names the server.
TEST(KorvanePrintListing, FailsWithTheReasonWhenTheSchedulerCannotBeAsked) {
    PrivateScheduler stopped({});
    stopped.killScheduler();
    const SilentServer silent;
    // The stopped scheduler's address is still passed on, so the reason can be checked for the
    // server that was asked.
    for (const std::string& server : {stopped.server(), silent.address()}) {
        const ProgramResult result = runProgram({Program, "-L", "-H", server});
        EXPECT_EQ(result.status, 1) << server;
        EXPECT_EQ(result.out, "") << server;
        EXPECT_TRUE(result.err.starts_with("korvane-print: ")) << result.err;
        EXPECT_NE(result.err.find(server), std::string::npos) << result.err;
    }
}

// With --no-convert the carriage return before the line feed is dropped, while the bytes 1B and FF
// pass unchanged. Mode 2 puts the byte 4 after the opening ESC !. The folder must stay declared
// before input, whose initializer writes into it.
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
    // The page count goes to standard error even on success, so the exact comparison also shows
    // that no warning was printed.
    EXPECT_EQ(result.err, "Pages: 1\n");
    const auto jobs = scheduler.waitForJobs(queue, before + 1);
    // Exactly one job more than before makes back() this run's job; the assertion also stops the
    // test before back() could be called on an empty list.
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back(), expected);
}

TEST_F(KorvanePrintPrinting, WithoutAPrinterNameUsesTheDefaultPrinter) {
    const PrivateScheduler& scheduler = PrivateScheduler::shared();
    const std::string queue = PrivateScheduler::sharedDefaultQueue();
    const std::size_t before = scheduler.printedJobs(queue).size();

    // Mode "2" must give the same stream as "condensed" in the test above, since both are compared
    // with the same expected bytes.
    const ProgramResult result =
        runProgram({Program, "-m", "2", "--no-convert", input}, {"CUPS_SERVER=" + scheduler.server()});

    EXPECT_EQ(result.status, 0) << result.err;
    const auto jobs = scheduler.waitForJobs(queue, before + 1);
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back(), expected);
}

TEST_F(KorvanePrintPrinting, WithoutADefaultPrinterUsesTheFirstListed) {
    // The queues are given out of name order: the scheduler lists by name, so Korvane-First is
    // listed first although it is named second here.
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
        "korvane-print: no printer to print on\n"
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
    // The bare prefix with its line feed is 16 characters, so anything longer carries a reason.
    // The first line feed being the last character then proves that it is a single, finished line.
    EXPECT_GT(reason.size(), std::string("korvane-print: \n").size()) << missing.err;
    EXPECT_EQ(reason.find('\n'), reason.size() - 1) << "one line: " << missing.err;
}

// A server that never answers fails the job at start-up, with or without a printer name, instead of
// keeping the user waiting for minutes; the reason names the server.
TEST_F(KorvanePrintPrinting, GivesUpOnASilentServer) {
    const SilentServer silent;
    // The first command names the server and a printer itself; the second has neither and depends
    // on CUPS_SERVER and the search for a default printer.
    const std::vector<std::pair<std::vector<std::string>, std::string>> table{
        {{Program, "-H", silent.address(), "-P", "Korvane-Queue", input},
         "korvane-print: Error open printer: Korvane-Queue.\n"},
        {{Program, input}, "korvane-print: no printer to print on\n"}};
    for (const auto& [command, firstLine] : table) {
        const ProgramResult result = runProgram(command, {"CUPS_SERVER=" + silent.address()});
        EXPECT_EQ(result.status, 1) << firstLine;
        EXPECT_TRUE(result.err.starts_with(firstLine)) << result.err;
        // The search starts behind the first line, so the address must stand in the reason that
        // follows it.
        EXPECT_NE(result.err.find(silent.address(), firstLine.size()), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace korvane::test
