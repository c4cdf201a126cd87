/*
 * Runs PrintFile with a CupsSpooler against real private schedulers and compares what the queue
 * received with the expected bytes. The stream tests share one scheduler, each group on its own
 * queue, and find their jobs by counting those printed before. The failure tests start their own
 * scheduler, because they kill, freeze or change it. Recording settings and a recording display
 * stand in for the user, and the display's messages show which error was reported.
 */
#include "escp_stream.h"
#include "printing/code_page.h"
#include "printing/print_job.h"
#include "printing/spooler_cups.h"
#include "printing/spooler_file.h"
#include "private_scheduler.h"
#include "support/recording_job.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

#include <cups/cups.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace korvane::test {
namespace {

using namespace std::string_literals;

// A display that runs an action at the job's first page end, as a user or the system could.
class PageEndDisplay : public RecordingDisplay {
public:
    using RecordingDisplay::RecordingDisplay;
    std::function<void()> atFirstPageEnd;

    void processEvents() override {
        RecordingDisplay::processEvents();
        // The function is taken out before it runs, so it runs once even though processEvents is
        // called again at later page ends. When none is set, nothing happens.
        if (atFirstPageEnd) {
            std::exchange(atFirstPageEnd, nullptr)();
        }
    }
};

// Holds one input with its settings and the bytes the queue must receive. The defaults describe a
// plain job, so each case names only what differs.
struct StreamCase {
    std::string name;
    std::string input;
    int mode = 0;
    bool convert = false;
    double lines = 66;
    bool automatic = true;
    double manualLength = 67;
    std::string expected;
};

void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.name;
}

class PrintJobThroughCups : public testing::TestWithParam<StreamCase> {
protected:
    // The code pages are set outside the settings object, so they are set again before each case.
    // They take effect in the case with convert on.
    void SetUp() override { SetCodePages({1251, 866}); }
};

// Prints one case to the first shared queue. Earlier cases leave their jobs there, so the new one
// is found behind the count taken before printing.
TEST_P(PrintJobThroughCups, PrinterReceivesTheJobsStream) {
    const StreamCase& c = GetParam();
    PrivateScheduler& scheduler = PrivateScheduler::shared();
    const std::string queue = PrivateScheduler::sharedQueues().front();
    const std::size_t before = scheduler.printedJobs(queue).size();
    TempDir folder;
    EventLog log;
    RecordingSettings settings(log);
    settings.printer = queue;
    settings.mode = c.mode;
    settings.convert = c.convert;
    settings.lines = c.lines;
    settings.automatic = c.automatic;
    settings.manualLength = c.manualLength;
    RecordingDisplay display(log);
    CupsSpooler spooler(scheduler.server());

    ASSERT_TRUE(PrintFile(folder.write("input.txt", c.input), settings, display, spooler));

    const auto jobs = scheduler.waitForJobs(queue, before + 1);
    // Also fails if one print leads to more than one job by then.
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back(), c.expected);
    EXPECT_TRUE(display.messages.empty());
}

// In the elite case the lone \r is dropped while the other bytes pass unchanged. In the converted
// case C0 FF A8 B9 of 1251 becomes 80 EF F0 FC of 866. In the manual case three empty lines follow
// the second text line and none follows the third. Inputs with a zero byte need the s suffix, or
// the string would end there.
INSTANTIATE_TEST_SUITE_P(
    Streams, PrintJobThroughCups,
    testing::Values(StreamCase{.name = "standard",
                               .input = "abc\r\nline two\n",
                               .expected = escpStream(0, "abc\nline two\n")},
                    StreamCase{.name = "elite_control_and_high_bytes",
                               .input = "\x00\x1B\x80\xFF\r\x7F\n"s,
                               .mode = 1,
                               .expected = escpStream(1, "\x00\x1B\x80\xFF\x7F\n"s)},
                    StreamCase{.name = "condensed_converted_1251_to_866",
                               .input = "\xC0\xFF\xA8\xB9\n",
                               .mode = 2,
                               .convert = true,
                               .expected = escpStream(2, "\x80\xEF\xF0\xFC\n")},
                    StreamCase{.name = "condensed_elite_manual_feed",
                               .input = "a\nb\nc\n",
                               .mode = 3,
                               .lines = 1,
                               .automatic = false,
                               .manualLength = 3,
                               .expected = escpStream(3, "a\nb\n\r\n\r\n\r\nc\n")},
                    StreamCase{.name = "automatic_feed_sends_no_bytes",
                               .input = "x\ny\n",
                               .lines = 0,
                               .expected = escpStream(0, "x\ny\n")},
                    StreamCase{.name = "empty_file", .input = "", .expected = escpStream(0, "")},
                    StreamCase{.name = "text_ends_at_1A",
                               .input = "keep\x1A"
                                        "dropped\n",
                               .expected = escpStream(0, "keep\n")}),
    [](const auto& info) { return info.param.name; });

// Makes the same text on every run: the seed is fixed, and the standard defines mt19937's numbers,
// while the results of its distribution classes may differ between libraries.
std::string generatedText(std::size_t lines) {
    std::mt19937 random(7);
    std::string text;
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t length = random() % 200;
        for (std::size_t i = 0; i < length; ++i) {
            char byte = static_cast<char>(random() % 256);
            // Line ends and \x1A become blanks, so only the loop ends a line and the text is not
            // cut short, as \x1A would do.
            text += byte == '\n' || byte == '\r' || byte == '\x1A' ? ' ' : byte;
        }
        text += line % 3 == 0 ? "\n" : "\r\n";
    }
    return text;
}

// Prints one large text twice with equal settings, first to a file and then to the queue, and
// expects equal bytes. Only the printer name and the spooler change between the two runs.
TEST(PrintJobThroughCupsLarge, PrinterReceivesWhatTheFileBackEndWrites) {
    SetCodePages({1251, 866});
    PrivateScheduler& scheduler = PrivateScheduler::shared();
    // The last shared queue; the stream cases use the first and the row of 200 jobs the second, so
    // their counts do not mix.
    const std::string queue = PrivateScheduler::sharedQueues().back();
    const std::size_t before = scheduler.printedJobs(queue).size();
    TempDir folder;
    const std::string input = folder.write("input.txt", generatedText(5000));
    EventLog log;
    RecordingSettings settings(log);
    settings.mode = 3;
    settings.convert = true;
    settings.lines = 10;
    settings.automatic = false;
    settings.manualLength = 12;
    RecordingDisplay display(log);

    // For the file back end the printer name is the path of the output file.
    settings.printer = folder.pathOf("expected.prn");
    FileSpooler fileSpooler;
    ASSERT_TRUE(PrintFile(input, settings, display, fileSpooler));
    settings.printer = queue;
    CupsSpooler spooler(scheduler.server());
    ASSERT_TRUE(PrintFile(input, settings, display, spooler));

    const auto jobs = scheduler.waitForJobs(queue, before + 1);
    ASSERT_EQ(jobs.size(), before + 1);
    const std::string expected = readWholeFile(folder.pathOf("expected.prn"));
    // Guards against two streams that agree only because both were cut short. 5000 lines of 0 to
    // 199 bytes come to about half a million.
    EXPECT_GT(expected.size(), 400000u);
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the streams
    // themselves.
    EXPECT_TRUE(jobs.back() == expected)
        << "received " << jobs.back().size() << " of " << expected.size() << " bytes";
}

// Uses one spooler for all 200 jobs, so each job also checks that the one before it left the
// spooler ready for use.
TEST(PrintJobThroughCupsLarge, TwoHundredJobsInARowArriveExactly) {
    PrivateScheduler& scheduler = PrivateScheduler::shared();
    const std::string queue = PrivateScheduler::sharedQueues()[1];
    const std::size_t before = scheduler.printedJobs(queue).size();
    TempDir folder;
    EventLog log;
    RecordingSettings settings(log);
    settings.printer = queue;
    RecordingDisplay display(log);
    CupsSpooler spooler(scheduler.server());

    constexpr int JobCount = 200;
    for (int job = 0; job < JobCount; ++job) {
        // The number makes every job different, so a lost, doubled or swapped job is noticed. The
        // zero byte needs the s suffix.
        const std::string text = "job " + std::to_string(job) + "\x00\x1B\xFF\r\n"s;
        ASSERT_TRUE(PrintFile(folder.write("job.txt", text), settings, display, spooler)) << "job " << job;
    }

    const auto jobs = scheduler.waitForJobs(queue, before + JobCount);
    ASSERT_EQ(jobs.size(), before + JobCount);
    for (int job = 0; job < JobCount; ++job) {
        // Relies on printedJobs returning jobs in the order they were printed: job 5 has to stand
        // at before + 5.
        EXPECT_EQ(jobs[before + job], escpStream(0, "job " + std::to_string(job) + "\x00\x1B\xFF\n"s))
            << "job " << job;
    }
}

// Starts its own scheduler because it kills it halfway. Both failures must give the same opening
// error, whether the queue is unknown or nobody answers.
TEST(PrintJobThroughCupsFailures, UnknownPrinterOrStoppedSchedulerCannotBeOpened) {
    PrivateScheduler scheduler({"Korvane-Queue"});
    TempDir folder;
    const std::string input = folder.write("input.txt", "text\n");
    EventLog log;
    RecordingSettings settings(log);
    RecordingDisplay display(log);
    CupsSpooler spooler(scheduler.server());

    settings.printer = "Korvane-Missing";
    EXPECT_FALSE(PrintFile(input, settings, display, spooler));
    // Returns once the process has ended, so the next print does not meet a scheduler that is
    // still shutting down.
    scheduler.killScheduler();
    settings.printer = "Korvane-Queue";
    EXPECT_FALSE(PrintFile(input, settings, display, spooler));

    EXPECT_EQ(display.messages, (std::vector<std::string>{"Error open printer: Korvane-Missing.",
                                                          "Error open printer: Korvane-Queue."}));
    // The job's size never reaches the display, because opening fails before that.
    EXPECT_FALSE(display.maximum.has_value());
}

// The printer goes away at the first page end, or the scheduler stops answering for good: the job
// stops with the writing error, its job is cancelled and nothing of it is printed. A frozen scheduler
// is let go after the job, so a later job shows whether the lost one would still have printed.
struct Loss {
    std::string name;
    // Gets the scheduler to harm and a thread slot for harm that comes later, while the job is
    // already waiting.
    std::function<void(PrivateScheduler&, std::jthread& later)> cause;
    bool schedulerRecovers = false;
};

void PrintTo(const Loss& loss, std::ostream* out) {
    *out << loss.name;
}

class PrintJobThroughCupsLoss : public testing::TestWithParam<Loss> {
protected:
    // Short, so that a scheduler that stops answering fails the job soon.
    ScopedEnvironment stallTimeout{"KORVANE_STALL_TIMEOUT", "2"};
};

// Prints 300 lines at 100 to a page, so the first page end comes well before the end of the job
// and part of it has already been written when the cause strikes.
TEST_P(PrintJobThroughCupsLoss, StopsWithAWritingErrorAndPrintsNothing) {
    PrivateScheduler scheduler({"Korvane-Queue"});
    TempDir folder;
    std::string text;
    for (int line = 0; line < 300; ++line) {
        text += "line " + std::to_string(line) + std::string(50, '.') + "\r\n";
    }
    EventLog log;
    RecordingSettings settings(log);
    settings.printer = "Korvane-Queue";
    settings.lines = 100;
    PageEndDisplay display(log);
    // Declared after the scheduler, so it is joined before the scheduler it refers to is
    // destroyed.
    std::jthread later;
    display.atFirstPageEnd = [&] { GetParam().cause(scheduler, later); };
    CupsSpooler spooler(scheduler.server());

    EXPECT_FALSE(PrintFile(folder.write("input.txt", text), settings, display, spooler));
    // Lets a frozen scheduler go on, so that it can deal with the lost job before the sentinel
    // arrives.
    scheduler.resumeScheduler();
    // Assigning an empty jthread joins the old one, so a delayed kill is over before the checks.
    later = {};

    EXPECT_EQ(display.messages, std::vector<std::string>{"Error writing to printer: Korvane-Queue."});
    if (GetParam().schedulerRecovers) {
        // A second job goes to the same queue. Had the lost job still printed, it would stand
        // before SENTINEL in the list and the comparison would fail.
        CupsSpooler sentinel(scheduler.server());
        sentinel.openPrinter("Korvane-Queue");
        sentinel.startDocument("sentinel");
        sentinel.writeBytes("SENTINEL");
        sentinel.endDocument();
        sentinel.closePrinter();
        EXPECT_EQ(scheduler.waitForJobs("Korvane-Queue", 1), std::vector<std::string>{"SENTINEL"});
        // The job's title is the path given to PrintFile, which tells it apart from the sentinel.
        EXPECT_EQ(scheduler.jobState("Korvane-Queue", folder.pathOf("input.txt")), IPP_JSTATE_CANCELED);
    } else {
        // Here the scheduler or the queue is gone, so no later job can be sent and only the output
        // folder is looked at.
        EXPECT_TRUE(scheduler.printedJobs("Korvane-Queue").empty());
    }
}

// The flag true marks the causes after which the same scheduler and queue can still print the
// sentinel.
INSTANTIATE_TEST_SUITE_P(
    Causes, PrintJobThroughCupsLoss,
    testing::Values(Loss{"scheduler_stopped", [](PrivateScheduler& s, std::jthread&) { s.killScheduler(); }},
                    Loss{"queue_deleted",
                         [](PrivateScheduler& s, std::jthread&) {
                             s.administer({"lpadmin", "-x", "Korvane-Queue"});
                         }},
                    Loss{"job_cancelled_by_an_operator",
                         [](PrivateScheduler& s, std::jthread&) {
                             s.administer({"cancel", "-a"});
                         },
                         true},
                    Loss{"scheduler_frozen", [](PrivateScheduler& s, std::jthread&) { s.freezeScheduler(); },
                         true},
                    Loss{"scheduler_frozen_then_killed",
                         [](PrivateScheduler& s, std::jthread& later) {
                             s.freezeScheduler();
                             // The kill comes a second after the freeze, when the job is already
                             // waiting for an answer. It has to be SIGKILL, because a stopped
                             // process does not act on SIGTERM until it is continued.
                             later = std::jthread([&s] {
                                 std::this_thread::sleep_for(std::chrono::seconds(1));
                                 s.killScheduler(SIGKILL);
                             });
                         }}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace korvane::test
