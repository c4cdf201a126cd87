/*
 * Stops a rendering half-way and checks what it leaves behind. The child reads from a FIFO that
 * the test holds open, so it cannot reach the end of its input. Once the second page's picture
 * exists, the signal is sent, and the exit status and the folder's content are checked. Both
 * programs run with each of three signals.
 */
#include "support/child_program.h"
#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace korvane::test {
namespace {

struct StopCase {
    std::string name;
    bool preview; // korvane-print --preview, else korvane-render
    int signal;
};

void PrintTo(const StopCase& stop, std::ostream* out) {
    *out << stop.name;
}

// True once a work folder in folder holds the page picture name; false after 30 s.
bool waitForWorkFile(const std::filesystem::path& folder, const std::string& name) {
    for (int tries = 0; tries < 300; ++tries) {
        // The work folder is known only by the start of its name, so each try lists the folder
        // afresh.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with(".korvane-job-") &&
                std::filesystem::exists(entry.path() / name)) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class StoppedPngRender : public testing::TestWithParam<StopCase> {};

// Pages already drawn must not be left behind as if the rendering had finished.
TEST_P(StoppedPngRender, LeavesNoPageAndEndsWith128PlusTheSignal) {
    const StopCase& stop = GetParam();
    TempDir folder;
    const std::string input = folder.pathOf("in.fifo");
    // Made before the child starts, so that its input exists when it opens it.
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    const std::string output = folder.pathOf("o.png");
    ChildProgram program(
        stop.preview ? std::vector<std::string>{KORVANE_PRINT_PROGRAM, "--no-convert", "-q", "--preview",
                                                output, input}
                     : std::vector<std::string>{KORVANE_RENDER_PROGRAM, "-r", "20", "-o", output, input});
    ASSERT_TRUE(program.started());
    // Opened after the child has started, because the writing end of a FIFO needs a reader at the
    // other.
    PipeFeed feed(input);
    ASSERT_TRUE(feed.opened());
    std::string twoPages;
    // At 66 lines a page, 140 lines fill two pages (132 lines) and begin a third. The other
    // program gets its two pages from form feeds instead.
    for (int line = 0; line < 140; ++line) {
        twoPages += "line\r\n";
    }
    ASSERT_TRUE(feed.send(stop.preview ? twoPages : "page one\f page two\f"));
    // Without this wait the signal could come before any page was drawn, and an empty folder would
    // prove nothing.
    ASSERT_TRUE(waitForWorkFile(folder.path(), "2.png")) << "the second page was never drawn";

    ASSERT_TRUE(program.signal(stop.signal));
    const ChildOutcome result = program.finish(); // the pipe stays open: the rendering waits for more

    // The shell's convention for a program ended by a signal: 130 for SIGINT (2), 143 for SIGTERM
    // (15).
    EXPECT_EQ(result.status, 128 + stop.signal) << result.err;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        left.push_back(entry.path().filename().string());
    }
    // The listing includes hidden names, so a work folder left behind fails this as well as a
    // finished page.
    EXPECT_EQ(left, std::vector<std::string>{"in.fifo"});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StoppedPngRender,
    testing::Values(StopCase{"RenderInterrupt", false, SIGINT}, StopCase{"RenderTerminate", false, SIGTERM},
                    StopCase{"RenderHangUp", false, SIGHUP}, StopCase{"PreviewInterrupt", true, SIGINT},
                    StopCase{"PreviewTerminate", true, SIGTERM}, StopCase{"PreviewHangUp", true, SIGHUP}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace korvane::test
