/*
 * Checks that GetPrinterNames passes the spooler's list on unchanged and turns a spooler error
 * into an empty list, while an out-of-memory exception goes through to the caller.
 */
#include "printing/printer_list.h"
#include "support/recording_job.h"

#include <gtest/gtest.h>
#include <new>

namespace korvane::test {
namespace {

// A spooler whose listing fails the given way.
template <typename Failure> class FailingListSpooler : public RecordingSpooler {
public:
    using RecordingSpooler::RecordingSpooler;
    std::vector<std::string> printerNames() override { throw Failure(); }
};

// Failure is built without arguments when thrown, so this gives SpoolerError a default
// constructor.
struct UnreachableSpooler : SpoolerError {
    UnreachableSpooler() : SpoolerError("no spooler") {}
};

TEST(GetPrinterNamesTest, KeepsTheSpoolersOrderAndDuplicates) {
    EventLog log;
    RecordingSpooler spooler(log);
    spooler.names = {"Zeta", "Alpha", "Zeta", ""};
    EXPECT_EQ(GetPrinterNames(spooler), (std::vector<std::string>{"Zeta", "Alpha", "Zeta", ""}));
}

TEST(GetPrinterNamesTest, AFailedListingIsAnEmptyListWithoutAMessage) {
    EventLog log;
    FailingListSpooler<UnreachableSpooler> spooler(log);
    EXPECT_EQ(GetPrinterNames(spooler), std::vector<std::string>{});
    // The log is shared with the spooler, so an empty one shows that the failure left no event
    // behind.
    EXPECT_TRUE(log.empty());
}

TEST(GetPrinterNamesTest, ExhaustedMemoryReachesTheCaller) {
    EventLog log;
    // std::bad_alloc is not a SpoolerError; catching everything in GetPrinterNames would hide it
    // and fail this test.
    FailingListSpooler<std::bad_alloc> spooler(log);
    EXPECT_THROW(GetPrinterNames(spooler), std::bad_alloc);
}

} // namespace
} // namespace korvane::test
