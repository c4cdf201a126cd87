#include "private_scheduler.h"
#include "program_run.h"
#include "support/child_program.h"
#include "support/temp_dir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace korvane::test {
namespace {

struct SignalCase {
    int number;
    std::string name;
};

void PrintTo(const SignalCase& signalCase, std::ostream* out) {
    *out << signalCase.name;
}

class KorvanePrintSignal : public ::testing::TestWithParam<SignalCase> {};

// The job reads a named pipe, so the signal comes while the scheduler holds the started job.
TEST_P(KorvanePrintSignal, CancelsThePrinterJobAndExitsWith128PlusTheSignal) {
    const std::string queue = "Korvane-Signal";
    PrivateScheduler scheduler({queue});
    TempDir folder;
    const std::string input = folder.pathOf("in.fifo");
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);

    ChildProgram program({KORVANE_PRINT_PROGRAM, "-P", queue, "-H", scheduler.server(), input});
    ASSERT_TRUE(program.started());
    PipeFeed feed(input); // the job is created before its file is opened
    ASSERT_TRUE(feed.opened());
    ASSERT_TRUE(feed.send(std::string(100, 'x') + "\r\n"));
    ASSERT_TRUE(program.signal(GetParam().number));
    feed.close(); // the job goes on to its next write, where it notices the signal
    const ChildOutcome result = program.finish();

    EXPECT_EQ(result.status, 128 + GetParam().number) << result.err;
    EXPECT_TRUE(result.err.starts_with("korvane-print: Error writing to printer: " + queue + ".\n"))
        << result.err;
    const ProgramResult pending = runProgram({"lpstat", "-h", scheduler.server(), "-o", queue});
    EXPECT_EQ(pending.out, "") << "a job left in the queue";
    const ProgramResult ended =
        runProgram({"lpstat", "-h", scheduler.server(), "-W", "completed", "-o", queue});
    EXPECT_NE(ended.out.find(queue + "-"), std::string::npos) << "the job was cancelled: " << ended.out;
    EXPECT_TRUE(scheduler.printedJobs(queue).empty());
}

// Nothing to write comes, so the job cannot reach the spooler to cancel itself; the program ends anyway.
TEST(KorvanePrintSignalWhileWaiting, EndsAJobThatWaitsOnItsFile) {
    PrivateScheduler scheduler({"Korvane-Waiting"}); // its job stays unfinished in the queue
    TempDir folder;
    const std::string input = folder.pathOf("in.fifo");
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);

    ChildProgram program({KORVANE_PRINT_PROGRAM, "-P", "Korvane-Waiting", "-H", scheduler.server(), input});
    ASSERT_TRUE(program.started());
    PipeFeed feed(input);
    ASSERT_TRUE(feed.opened());
    ASSERT_TRUE(program.signal(SIGINT));
    const ChildOutcome result = program.finish(); // the pipe stays open

    EXPECT_EQ(result.status, 130) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, KorvanePrintSignal,
                         ::testing::Values(SignalCase{SIGINT, "Interrupt"}, SignalCase{SIGTERM, "Terminate"},
                                           SignalCase{SIGHUP, "HangUp"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace korvane::test
