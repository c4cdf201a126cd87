// korvane-watch against a private CUPS scheduler and real inotify notifications: every file dropped
// into the folder must reach the printer exactly once, byte for byte as korvane-print sends it.
#include "integration/private_scheduler.h"
#include "integration/program_run.h"
#include "support/child_program.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cups/cups.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string Queue = "Korvane-Watch";
const std::string Settle = "150";

// A text of about size bytes whose lines tell where they belong, so that a torn or doubled job shows.
std::string textOf(const std::string& tag, std::size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) {
        text += tag + " line " + std::to_string(line) + " ...........................................\r\n";
    }
    return text;
}

class WatchCups : public testing::Test {
protected:
    void SetUp() override {
        folder_ = inbox_.path() / "inbox";
        fs::create_directory(folder_);
        before_ = scheduler().printedJobs(Queue).size();
    }

    static PrivateScheduler& scheduler() { return PrivateScheduler::shared(); }

    std::vector<std::string> watchCommand(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> command{
            KORVANE_WATCH_PROGRAM, "-H", scheduler().server(), "-P", Queue, "--settle", Settle};
        command.insert(command.end(), extra.begin(), extra.end());
        command.push_back(folder_.string());
        return command;
    }

    // Drops a file into the folder at once (written beside it, renamed in) and notes the stream that
    // korvane-print makes of it.
    void drop(const std::string& name, const std::string& text) {
        const std::string staged = (folder_ / ("." + name + ".part")).string();
        std::ofstream(staged, std::ios::binary) << text;
        expect(name, text);
        fs::rename(staged, folder_ / name);
    }

    void expect(const std::string& name, const std::string& text) {
        const std::string source = reference_.write(name, text);
        const std::string stream = reference_.pathOf(name + ".prn");
        const ProgramResult made = runProgram({KORVANE_PRINT_PROGRAM, "-q", "-o", stream, source});
        ASSERT_EQ(made.status, 0) << made.err;
        expected_.push_back(readWholeFile(stream));
    }

    std::vector<std::string> newJobs(std::size_t count) const {
        std::vector<std::string> jobs = scheduler().waitForJobs(Queue, before_ + count);
        jobs.erase(jobs.begin(), jobs.begin() + static_cast<std::ptrdiff_t>(std::min(before_, jobs.size())));
        return jobs;
    }

    // Every dropped file printed once, whole, and nothing else; the folder left with none of them.
    void expectEachPrintedOnce() {
        std::vector<std::string> printed = newJobs(expected_.size());
        std::this_thread::sleep_for(300ms); // a job printed twice would show up by now
        printed = newJobs(expected_.size());
        std::vector<std::string> expected = expected_;
        std::sort(printed.begin(), printed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(printed.size(), expected.size());
        EXPECT_TRUE(printed == expected) << "the printed jobs differ from the files";
        EXPECT_EQ(countFiles(folder_ / "printed"), expected_.size());
        EXPECT_EQ(countFiles(folder_ / "failed"), 0u);
        EXPECT_EQ(countFiles(folder_ / ".korvane"), 0u) << "the journal and the claim folder are left empty";
    }

    static std::size_t countFiles(const fs::path& folder) {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            count += entry.is_regular_file() ? 1 : 0;
        }
        return count;
    }

    ChildOutcome runOnce(const std::vector<std::string>& extra = {}) {
        ChildProgram watcher(watchCommand(extra));
        return watcher.finish();
    }

    TempDir inbox_;
    TempDir reference_;
    fs::path folder_;
    std::size_t before_ = 0;
    std::vector<std::string> expected_;
};

TEST_F(WatchCups, FileWrittenSlowlyInPiecesPrintsOnceWhole) {
    ChildProgram watcher(watchCommand());
    const std::string text = textOf("slow", 3000);
    expect("slow.txt", text);
    {
        // The writer keeps the file open and pauses for longer than the settle time between pieces.
        std::ofstream out(folder_ / "slow.txt", std::ios::binary);
        for (std::size_t at = 0; at < text.size(); at += 1000) {
            out << text.substr(at, 1000) << std::flush;
            std::this_thread::sleep_for(400ms);
        }
    }
    expectEachPrintedOnce();
    watcher.signal(SIGTERM);
    EXPECT_EQ(watcher.finish().status, 128 + SIGTERM);
}

TEST_F(WatchCups, RenamedInAndHiddenOrUnfinishedNamesAreLeftAlone) {
    ChildProgram watcher(watchCommand());
    drop("renamed.txt", textOf("renamed", 500));
    for (const char* ignored : {".hidden", "draft.tmp", "upload.part"}) {
        std::ofstream(folder_ / ignored) << "not a job\n";
    }
    expectEachPrintedOnce();
    for (const char* ignored : {".hidden", "draft.tmp", "upload.part"}) {
        EXPECT_TRUE(fs::exists(folder_ / ignored)) << ignored;
    }
    watcher.signal(SIGTERM);
    watcher.finish();
}

TEST_F(WatchCups, SeveralWritersAtOnce) {
    ChildProgram watcher(watchCommand());
    std::vector<std::pair<std::string, std::string>> files;
    for (int writer = 0; writer < 4; ++writer) {
        for (int file = 0; file < 5; ++file) {
            const std::string name = "w" + std::to_string(writer) + "-" + std::to_string(file) + ".txt";
            files.emplace_back(name, textOf(name, 200 + 300 * static_cast<std::size_t>(file)));
            expect(name, files.back().second);
        }
    }
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer) {
        writers.emplace_back([&, writer] {
            for (int file = 0; file < 5; ++file) {
                const auto& [name, text] = files[static_cast<std::size_t>(writer * 5 + file)];
                std::ofstream out(folder_ / name, std::ios::binary);
                out << text.substr(0, text.size() / 2) << std::flush;
                std::this_thread::sleep_for(20ms);
                out << text.substr(text.size() / 2);
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    expectEachPrintedOnce();
    watcher.signal(SIGTERM);
    watcher.finish();
}

// The program stopped dead at each step of a job, then started again.
class WatchCrash : public WatchCups, public testing::WithParamInterface<const char*> {};

TEST_P(WatchCrash, RestartPrintsEveryFileExactlyOnce) {
    drop("first.txt", textOf("first", 400 * 1024)); // large enough to be mid-upload at the crash
    drop("second.txt", textOf("second", 2000));
    {
        const ScopedEnvironment crash("KORVANE_WATCH_CRASH_AT", GetParam());
        EXPECT_EQ(runOnce({"--once"}).status, 137) << "the crash point was not reached";
    }
    const ChildOutcome restarted = runOnce({"--once"});
    EXPECT_EQ(restarted.status, 0) << restarted.err;
    expectEachPrintedOnce();
}

INSTANTIATE_TEST_SUITE_P(Steps, WatchCrash,
                         testing::Values("before-claim", "after-claim", "mid-upload", "after-upload"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

TEST_F(WatchCups, KilledAtRandomTimesThenRestartedPrintsEveryFileExactlyOnce) {
    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int file = 0; file < 6; ++file) {
        drop("file" + std::to_string(file) + ".txt", textOf("file" + std::to_string(file), 150 * 1024));
    }
    for (int round = 0; round < 4; ++round) {
        ChildProgram watcher(watchCommand());
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 400));
        watcher.signal(SIGKILL);
        watcher.finish();
    }
    const ChildOutcome restarted = runOnce({"--once"});
    EXPECT_EQ(restarted.status, 0) << restarted.err;
    expectEachPrintedOnce();
}

// A queue that refuses jobs is the printer's fault, not the file's: the file waits and prints later.
TEST_F(WatchCups, RejectingQueueKeepsFilesWaitingUntilItAccepts) {
    scheduler().administer({"cupsreject", Queue});
    ChildProgram watcher(watchCommand());
    drop("waiting.txt", textOf("waiting", 800));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(scheduler().printedJobs(Queue).size(), before_);
    EXPECT_EQ(countFiles(folder_ / "failed"), 0u);
    scheduler().administer({"cupsaccept", Queue});
    expectEachPrintedOnce();
    watcher.signal(SIGTERM);
    watcher.finish();
}

// A paused queue takes the job and holds it; it prints once the queue goes on.
TEST_F(WatchCups, PausedQueuePrintsAfterItIsResumed) {
    scheduler().administer({"cupsdisable", Queue});
    ChildProgram watcher(watchCommand());
    drop("paused.txt", textOf("paused", 800));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(scheduler().printedJobs(Queue).size(), before_);
    EXPECT_EQ(countFiles(folder_ / "failed"), 0u);
    scheduler().administer({"cupsenable", Queue});
    expectEachPrintedOnce();
    watcher.signal(SIGTERM);
    watcher.finish();
}

TEST_F(WatchCups, StopDuringAJobCancelsItAndPutsTheFileBack) {
    // A stopped scheduler takes none of the job: the watcher is in the middle of it when asked to stop.
    drop("held.txt", textOf("held", 400 * 1024));
    ChildProgram watcher(watchCommand());
    std::this_thread::sleep_for(200ms);
    {
        const FrozenScheduler frozen(scheduler());
        std::this_thread::sleep_for(700ms);
        watcher.signal(SIGTERM);
        std::this_thread::sleep_for(300ms);
    }
    const ChildOutcome stopped = watcher.finish();
    EXPECT_EQ(stopped.status, 128 + SIGTERM) << stopped.err;
    // Either the job got through before the signal, or it was abandoned and the file put back.
    const bool back = fs::exists(folder_ / "held.txt");
    EXPECT_NE(back, fs::exists(folder_ / "printed" / "held.txt")) << stopped.err;
    EXPECT_EQ(runOnce({"--once"}).status, 0);
    expectEachPrintedOnce();
}

// An unreadable file is the file's own fault: it goes to failed/ with its reason, the others print.
// Root reads every file, so as root the watcher runs as the user nobody.
TEST_F(WatchCups, UnreadableFileFailsWithItsReasonAndTheOthersPrint) {
    const bool root = ::geteuid() == 0;
    constexpr uid_t Nobody = 65534;
    fs::permissions(inbox_.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    if (root) {
        ASSERT_EQ(::chown(folder_.c_str(), Nobody, Nobody), 0);
    }
    drop("good.txt", textOf("good", 500));
    if (root) {
        ASSERT_EQ(::chown((folder_ / "good.txt").c_str(), Nobody, Nobody), 0);
    }
    const std::string bad = (folder_ / "bad.txt").string();
    std::ofstream(bad) << "secret\n";
    fs::permissions(bad, fs::perms::none);

    std::vector<std::string> command = watchCommand({"--once"});
    if (root) {
        command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    ChildProgram watcher(command);
    const ChildOutcome outcome = watcher.finish();
    EXPECT_EQ(outcome.status, 0) << outcome.err;

    const std::vector<std::string> printed = newJobs(1);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed.front(), expected_.front());
    EXPECT_TRUE(fs::exists(folder_ / "failed" / "bad.txt"));
    EXPECT_NE(readWholeFile((folder_ / "failed" / "bad.txt.reason").string()).find("File access denied"),
              std::string::npos);
    EXPECT_NE(outcome.err.find("bad.txt on " + Queue + ": failed: File access denied"), std::string::npos)
        << outcome.err;
}

// Bursts on a named pipe, kept open by its writer as an emulator keeps its printer port: one job per
// burst, each printed while the pipe stays open.
TEST_F(WatchCups, StreamCutByIdleTimeGivesOneJobPerBurst) {
    const std::string pipe = inbox_.pathOf("lpt1");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ChildProgram watcher({KORVANE_WATCH_PROGRAM, "-H", scheduler().server(), "-P", Queue, "--settle", "0",
                          "--idle", "400", "--stream", pipe, folder_.string()});
    PipeFeed feed(pipe);
    ASSERT_TRUE(feed.opened());
    const std::vector<std::string> bursts{textOf("burst one", 3000), textOf("burst two", 100) + "\f",
                                          textOf("burst three", 5000)};
    for (const std::string& burst : bursts) {
        expect("burst", burst);
        // Each burst in pieces closer together than the idle time.
        for (std::size_t at = 0; at < burst.size(); at += 1024) {
            ASSERT_TRUE(feed.send(burst.substr(at, 1024)));
            std::this_thread::sleep_for(50ms);
        }
        const std::size_t printed = expected_.size();
        EXPECT_EQ(newJobs(printed).size(), printed) << "a burst prints while the pipe stays open";
    }
    feed.close();
    expectEachPrintedOnce();
    watcher.signal(SIGTERM);
    watcher.finish();
}

// --render prints each file's pages as one PDF job, as korvane-print --render does; with -o it is refused
// as korvane-print refuses it.
TEST_F(WatchCups, RenderPrintsEachFileAsOnePdfJobOfItsText) {
    std::ofstream(folder_ / "pages.txt", std::ios::binary) << "Rendered watch job\r\nsecond line 42\r\n";
    const ChildOutcome outcome = runOnce({"--render", "--once"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> jobs = newJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_EQ(jobs.front().rfind("%PDF-", 0), 0u) << "the job is a PDF";
    const std::string pdf = reference_.write("pages.pdf", jobs.front());
    const ProgramResult shown = runProgram({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("Rendered watch job"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("second line 42"), std::string::npos) << shown.out;
    EXPECT_EQ(countFiles(folder_ / "printed"), 1u);

    const ProgramResult refused =
        runProgram({KORVANE_WATCH_PROGRAM, "--render", "-o", reference_.pathOf("out.prn"), folder_.string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "korvane-watch: --render, --raw and --offset are for printers, not for --output\n"
                           "Try 'korvane-watch --help'.\n");
}

// The journal holds the PDF job's id on the queue, so that after a crash the scheduler's answer settles
// the file: printed once, not failed as "may have printed".
TEST_F(WatchCups, RenderedJobKilledAfterItsUploadIsSettledByItsJobId) {
    std::ofstream(folder_ / "pages.txt", std::ios::binary) << "Rendered before the crash\r\n";
    {
        const ScopedEnvironment crash("KORVANE_WATCH_CRASH_AT", "after-upload");
        EXPECT_EQ(runOnce({"--render", "--once"}).status, 137) << "the crash point was not reached";
    }
    const ChildOutcome restarted = runOnce({"--render", "--once"});
    EXPECT_EQ(restarted.status, 0) << restarted.err;
    const std::vector<std::string> jobs = newJobs(1);
    std::this_thread::sleep_for(300ms); // a job printed twice would show up by now
    EXPECT_EQ(newJobs(1).size(), 1u);
    EXPECT_EQ(jobs.front().rfind("%PDF-", 0), 0u) << "the job is a PDF";
    EXPECT_EQ(countFiles(folder_ / "printed"), 1u);
    EXPECT_EQ(countFiles(folder_ / "failed"), 0u) << restarted.err;
}

} // namespace
} // namespace korvane::test
