#include "printing/printer_list.h"
#include "printing/spooler_cups.h"
#include "private_scheduler.h"

#include <algorithm>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>
#include <span>

namespace korvane::test {
namespace {

std::string everyByteValue(std::size_t repeats) {
    std::string bytes;
    for (std::size_t round = 0; round < repeats; ++round) {
        for (int value = 0; value < 256; ++value) {
            bytes += static_cast<char>(value);
        }
    }
    return bytes;
}

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};

struct Jobs {
    cups_job_t* list = nullptr;
    int count = 0;
    ~Jobs() { cupsFreeJobs(count, list); }
};

std::unique_ptr<http_t, HttpClose> connectTo(const PrivateScheduler& scheduler) {
    const CupsServerAddress address = parseCupsServer(scheduler.server(), 631);
    return std::unique_ptr<http_t, HttpClose>(httpConnect2(address.host.c_str(), address.port, nullptr,
                                                           AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000,
                                                           nullptr));
}

// The state of the newest job of the queue with this title; 0 when there is none.
int jobState(const PrivateScheduler& scheduler, const std::string& queue, const std::string& title) {
    const auto http = connectTo(scheduler);
    Jobs jobs;
    jobs.count = cupsGetJobs2(http.get(), &jobs.list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    const cups_job_t* newest = nullptr;
    for (const cups_job_t& job : std::span(jobs.list, static_cast<std::size_t>(std::max(jobs.count, 0)))) {
        if (job.title == title && (newest == nullptr || job.id > newest->id)) {
            newest = &job;
        }
    }
    return newest != nullptr ? newest->state : 0;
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

    const auto http = connectTo(scheduler);
    ASSERT_NE(http, nullptr);
    Jobs jobs;
    jobs.count = cupsGetJobs2(http.get(), &jobs.list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    const auto newest =
        std::max_element(jobs.list, jobs.list + jobs.count,
                         [](const cups_job_t& a, const cups_job_t& b) { return a.id < b.id; });
    ASSERT_NE(newest, jobs.list + jobs.count);
    EXPECT_STREQ(newest->title, "/home/user/Report 1.txt");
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
    EXPECT_EQ(jobState(scheduler, queue, title), IPP_JSTATE_CANCELED);
}

void PrintTo(Drop drop, std::ostream* out) {
    *out << (drop == Drop::Cancel ? "cancel" : drop == Drop::Close ? "close" : "destroy");
}

INSTANTIATE_TEST_SUITE_P(Ways, CupsSpoolerDrop, testing::Values(Drop::Cancel, Drop::Close, Drop::Destroy),
                         [](const auto& info) { return testing::PrintToString(info.param); });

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

} // namespace
} // namespace korvane::test
