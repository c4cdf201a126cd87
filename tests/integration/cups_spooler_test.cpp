#include "printing/printer_list.h"
#include "printing/spooler_cups.h"
#include "private_scheduler.h"

#include <algorithm>
#include <atomic>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <thread>

namespace korvane::test {
namespace {

using namespace std::chrono_literals;

std::string everyByteValue(std::size_t repeats) {
    std::string bytes;
    for (std::size_t round = 0; round < repeats; ++round) {
        for (int value = 0; value < 256; ++value) {
            bytes += static_cast<char>(value);
        }
    }
    return bytes;
}

// Sends bytes as one document in pieces of the given sizes, taken in turn.
void printDocument(CupsSpooler& spooler, const std::string& printer, std::string_view bytes,
                   const std::vector<std::size_t>& pieces = {60}) {
    spooler.openPrinter(printer);
    spooler.startDocument("document");
    spooler.startPage();
    for (std::size_t offset = 0, turn = 0; offset < bytes.size(); offset += pieces[turn++ % pieces.size()]) {
        const auto part = bytes.substr(offset, pieces[turn % pieces.size()]);
        EXPECT_EQ(spooler.writeBytes(part), part.size());
    }
    spooler.endPage();
    spooler.endDocument();
    spooler.closePrinter();
}

TEST(CupsPrinterList, ListsTheQueuesInTheSchedulersOrderAndItsDefault) {
    PrivateScheduler& scheduler = PrivateScheduler::shared();
    CupsSpooler spooler(scheduler.server());

    std::vector<std::string> expected = PrivateScheduler::sharedQueues();
    std::sort(expected.begin(), expected.end()); // the scheduler lists its queues by name
    EXPECT_EQ(GetPrinterNames(spooler), expected);
    EXPECT_EQ(spooler.defaultPrinterName(), PrivateScheduler::sharedDefaultQueue());
}

TEST(CupsPrinterList, IsEmptyWithoutQueuesOrWithoutScheduler) {
    PrivateScheduler scheduler({});
    CupsSpooler spooler(scheduler.server());
    EXPECT_EQ(GetPrinterNames(spooler), std::vector<std::string>{});
    EXPECT_EQ(spooler.defaultPrinterName(), "");

    scheduler.killScheduler();
    EXPECT_EQ(GetPrinterNames(spooler), std::vector<std::string>{});
    EXPECT_EQ(spooler.defaultPrinterName(), "");
}

TEST(CupsSpooler, RefusesToOpenAnEmptyOrUnknownPrinterOrAStoppedScheduler) {
    PrivateScheduler scheduler({"Korvane-Only"});
    CupsSpooler spooler(scheduler.server());
    EXPECT_THROW(spooler.openPrinter(""), SpoolerError);
    EXPECT_THROW(spooler.openPrinter("Korvane-Missing"), SpoolerError);
    EXPECT_THROW(spooler.openPrinter("korvane-only/instance"), SpoolerError);
    EXPECT_NO_THROW(spooler.openPrinter("Korvane-Only"));
    spooler.closePrinter();

    scheduler.killScheduler();
    EXPECT_THROW(spooler.openPrinter("Korvane-Only"), SpoolerError);
}

// Written in short lines, in pieces just below and at what the back end gathers, small and large
// pieces in turn, and all at once.
TEST(CupsSpooler, DeliversEveryByteValueExactlyWhateverTheWriteSizes) {
    PrivateScheduler& scheduler = PrivateScheduler::shared();
    const std::string queue = PrivateScheduler::sharedQueues().front();
    const std::size_t before = scheduler.printedJobs(queue).size();
    const std::string bytes = everyByteValue(4096); // 1 MiB
    const std::vector<std::vector<std::size_t>> pieceSizes{
        {61}, {65535}, {65536}, {7, 100000}, {bytes.size()}};

    CupsSpooler spooler(scheduler.server());
    for (const auto& pieces : pieceSizes) {
        printDocument(spooler, queue, bytes, pieces);
    }

    const auto jobs = scheduler.waitForJobs(queue, before + pieceSizes.size());
    ASSERT_EQ(jobs.size(), before + pieceSizes.size());
    for (std::size_t job = 0; job < pieceSizes.size(); ++job) {
        EXPECT_TRUE(jobs[before + job] == bytes)
            << "pieces of " << testing::PrintToString(pieceSizes[job]) << ": received "
            << jobs[before + job].size() << " of " << bytes.size() << " bytes";
    }
}

TEST(CupsSpooler, NamesTheJobAfterTheDocument) {
    PrivateScheduler& scheduler = PrivateScheduler::shared();
    const std::string queue = PrivateScheduler::sharedQueues().front();
    CupsSpooler spooler(scheduler.server());
    spooler.openPrinter(queue);
    spooler.startDocument("/home/user/Report 1.txt");
    spooler.writeBytes("x");
    spooler.endDocument();
    spooler.closePrinter();

    const std::vector<PrivateScheduler::Job> jobs = scheduler.jobs(queue);
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back().title, "/home/user/Report 1.txt");
}

// A document that is not ended never reaches the printer and its job is cancelled rather than left
// waiting in the queue, whichever way it is dropped. The queue prints in order, so once a later job
// has arrived the dropped one would have arrived before it.
enum class Drop { Cancel, Close, Destroy };

class CupsSpoolerDrop : public testing::TestWithParam<Drop> {};

TEST_P(CupsSpoolerDrop, LeavesNothingInThePrinterOrTheQueue) {
    PrivateScheduler& scheduler = PrivateScheduler::shared();
    const std::string queue = PrivateScheduler::sharedQueues().back();
    const std::size_t before = scheduler.printedJobs(queue).size();
    const std::string title = "dropped " + std::to_string(static_cast<int>(GetParam()));
    {
        CupsSpooler spooler(scheduler.server());
        spooler.openPrinter(queue);
        spooler.startDocument(title);
        spooler.startPage();
        spooler.writeBytes("DROPPED");
        switch (GetParam()) {
        case Drop::Cancel:
            spooler.cancelDocument();
            EXPECT_THROW(spooler.writeBytes("more"), SpoolerError);
            EXPECT_THROW(spooler.endDocument(), SpoolerError);
            break;
        case Drop::Close:
            spooler.closePrinter();
            break;
        case Drop::Destroy:
            break;
        }
    }
    CupsSpooler spooler(scheduler.server());
    printDocument(spooler, queue, "SENTINEL");

    const auto jobs = scheduler.waitForJobs(queue, before + 1);
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back(), "SENTINEL");
    EXPECT_EQ(scheduler.jobState(queue, title), IPP_JSTATE_CANCELED);
}

void PrintTo(Drop drop, std::ostream* out) {
    *out << (drop == Drop::Cancel ? "cancel" : drop == Drop::Close ? "close" : "destroy");
}

INSTANTIATE_TEST_SUITE_P(Ways, CupsSpoolerDrop, testing::Values(Drop::Cancel, Drop::Close, Drop::Destroy),
                         [](const auto& info) { return testing::PrintToString(info.param); });

// A scheduler that keeps pausing, each time for less than the stall bound but for longer than it in
// all, gets the whole job. The document is written steadily while the pauses go on.
TEST(CupsSpooler, ASlowButMovingSchedulerGetsTheWholeJob) {
    PrivateScheduler scheduler({"Korvane-Slow"});
    CupsSpooler spooler(scheduler.server(), 3s);
    spooler.openPrinter("Korvane-Slow");
    spooler.startDocument("slow");
    std::atomic<bool> pausing = true;
    std::jthread pauses([&] {
        for (int pause = 0; pause < 4; ++pause) {
            scheduler.freezeScheduler();
            std::this_thread::sleep_for(1s);
            scheduler.resumeScheduler();
            std::this_thread::sleep_for(200ms);
        }
        pausing = false;
    });
    const std::string piece = everyByteValue(256);
    std::size_t pieces = 0;
    while (pausing) {
        ASSERT_NO_THROW(spooler.writeBytes(piece)) << "after " << pieces << " pieces";
        ++pieces;
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_NO_THROW(spooler.endDocument());
    spooler.closePrinter();

    const auto jobs = scheduler.waitForJobs("Korvane-Slow", 1);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(jobs.front().size(), pieces * piece.size());
    for (std::size_t offset = 0; offset < jobs.front().size(); offset += piece.size()) {
        ASSERT_EQ(jobs.front().compare(offset, piece.size(), piece), 0) << "at byte " << offset;
    }
}

// A frozen scheduler is not waited on for ever: opening a printer, listing and the job each give up
// with a reason.
TEST(CupsSpooler, GivesUpOnAFrozenScheduler) {
    PrivateScheduler scheduler({"Korvane-Frozen"});
    CupsSpooler spooler(scheduler.server(), 2s);
    spooler.openPrinter("Korvane-Frozen");
    spooler.startDocument("frozen");
    spooler.writeBytes("first line\n");
    const FrozenScheduler frozen(scheduler);

    EXPECT_THROW(spooler.endDocument(), SpoolerError);
    EXPECT_THROW(spooler.openPrinter("Korvane-Frozen"), SpoolerError);
    EXPECT_THROW(spooler.printerNames(), SpoolerError);
    EXPECT_EQ(spooler.defaultPrinterName(), "");
}

TEST(CupsSpooler, FailsToWriteOnceTheSchedulerIsGone) {
    PrivateScheduler scheduler({"Korvane-Doomed"});
    CupsSpooler spooler(scheduler.server());
    spooler.openPrinter("Korvane-Doomed");
    spooler.startDocument("doomed");
    spooler.writeBytes("first line\n");
    scheduler.killScheduler();

    // Written bytes may wait in the connection's buffer; they fail at the latest when the document ends.
    const std::string line(59, 'x');
    const auto writeAndEnd = [&] {
        for (int lineNumber = 0; lineNumber < 100000; ++lineNumber) {
            spooler.writeBytes(line);
        }
        spooler.endDocument();
    };
    EXPECT_THROW(writeAndEnd(), SpoolerError);
    spooler.closePrinter();
    EXPECT_EQ(scheduler.printedJobs("Korvane-Doomed").size(), 0u);
}

// A scheduler that restarts mid-job keeps the half-sent job, held; released, it would print half a
// document. The cancel waits for the scheduler to come back.
TEST(CupsSpooler, CancelsAHalfSentJobOnceARestartedSchedulerIsBack) {
    PrivateScheduler scheduler({"Korvane-Restarted"});
    CupsSpooler spooler(scheduler.server());
    spooler.openPrinter("Korvane-Restarted");
    spooler.startDocument("restarted");
    spooler.writeBytes(std::string(256 * 1024, 'x')); // more than one piece reaches the scheduler
    scheduler.killScheduler();
    std::thread restart([&] {
        std::this_thread::sleep_for(1s);
        scheduler.restartScheduler();
    });
    try {
        spooler.writeBytes("last line\n");
        spooler.endDocument();
        ADD_FAILURE() << "a job the scheduler lost was reported as printed";
    } catch (const SpoolerError& error) {
        EXPECT_EQ(std::string(error.what()).find("may still print"), std::string::npos) << error.what();
    }
    restart.join();

    const std::vector<PrivateScheduler::Job> jobs = scheduler.jobs("Korvane-Restarted");
    ASSERT_EQ(jobs.size(), 1u) << "the restarted scheduler should still know the job";
    EXPECT_EQ(jobs.front().state, IPP_JSTATE_CANCELED);
    EXPECT_TRUE(scheduler.printedJobs("Korvane-Restarted").empty());
}

// When the scheduler stays away, the job cannot be cancelled: the reason names it and says so.
TEST(CupsSpooler, NamesAJobItCouldNotCancel) {
    PrivateScheduler scheduler({"Korvane-Away"});
    CupsSpooler spooler(scheduler.server());
    spooler.openPrinter("Korvane-Away");
    spooler.startDocument("away");
    spooler.writeBytes(std::string(256 * 1024, 'x'));
    scheduler.killScheduler();
    try {
        spooler.writeBytes("last line\n");
        spooler.endDocument();
        ADD_FAILURE() << "a job the scheduler lost was reported as printed";
    } catch (const SpoolerError& error) {
        const std::string reason = error.what();
        EXPECT_NE(reason.find("job 1 on Korvane-Away could not be cancelled and may still print"), std::string::npos)
            << reason;
        EXPECT_EQ(reason.find("Success"), std::string::npos) << reason;
    }
}

// A scheduler that hangs and is then killed closes the connection without an error of its own; the
// reason says what happened instead of the last request's "Success".
TEST(CupsSpooler, SaysTheSchedulerClosedTheConnectionWhenItWasKilled) {
    PrivateScheduler scheduler({"Korvane-Killed"});
    CupsSpooler spooler(scheduler.server(), 3s);
    spooler.openPrinter("Korvane-Killed");
    spooler.startDocument("killed");
    spooler.writeBytes("first line\n");
    scheduler.freezeScheduler();
    std::jthread kill([&] {
        std::this_thread::sleep_for(1s);
        scheduler.killScheduler(SIGKILL);
    });
    try {
        spooler.endDocument();
        ADD_FAILURE() << "a job the scheduler lost was reported as printed";
    } catch (const SpoolerError& error) {
        const std::string reason = error.what();
        EXPECT_EQ(reason.find("Success"), std::string::npos) << reason;
        EXPECT_NE(reason.find(scheduler.server()), std::string::npos) << reason;
    }
}

} // namespace
} // namespace korvane::test
