#include "printing/print_job.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"
#include "watched_spooler.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace korvane::cli {
namespace {

using namespace std::string_literals;
using test::EventLog;

struct FailingCall {
    std::string call; // empty: none fails
    std::string reason;
};

void PrintTo(const FailingCall& failing, std::ostream* out) {
    *out << (failing.call.empty() ? "nothing" : failing.call);
}

class WatchedSpoolerTest : public ::testing::TestWithParam<FailingCall> {};

// The job itself drops the spooler's reason; the watched spooler keeps it, and still passes every
// call on, the cancelling ones included.
TEST_P(WatchedSpoolerTest, KeepsTheReasonOfTheCallThatFailed) {
    test::TempDir dir;
    const auto file = dir.write("in.txt", "a\r\nb\r\n");
    EventLog log;
    auto recording = std::make_unique<test::RecordingSpooler>(log);
    if (GetParam().call == "openPrinter") {
        recording->refuseOpen();
    } else if (!GetParam().call.empty()) {
        recording->failOn(GetParam().call);
    }
    const test::RecordingSpooler& inner = *recording;
    WatchedSpooler spooler(std::move(recording));
    test::RecordingSettings settings(log);
    test::RecordingDisplay display(log);

    const bool completed = PrintFile(file, settings, display, spooler);

    EXPECT_EQ(completed, GetParam().call.empty());
    EXPECT_EQ(spooler.failureReason(), GetParam().reason);
    if (!GetParam().call.empty() && GetParam().call != "openPrinter") {
        EXPECT_EQ(std::count(log.begin(), log.end(), "cancelDocument"), 1) << ::testing::PrintToString(log);
        EXPECT_EQ(log.back().rfind("showMessage ", 0), 0u) << ::testing::PrintToString(log);
    } else if (GetParam().call.empty()) {
        EXPECT_EQ(inner.stream, "\x1B\x52\x02\x1B\x21\x00"
                                "a\nb\n\x1B\x21\x00"s);
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, WatchedSpoolerTest,
                         ::testing::Values(FailingCall{"", ""}, FailingCall{"openPrinter", "no such printer"},
                                           FailingCall{"startDocument", "startDocument failed"},
                                           FailingCall{"write", "write failed"},
                                           FailingCall{"endDocument", "endDocument failed"}),
                         [](const auto& info) {
                             return info.param.call.empty() ? std::string("None") : info.param.call;
                         });

} // namespace
} // namespace korvane::cli
