/*
 * Prints through a private scheduler whose queue uses the korvane-pdf backend and checks the PDF
 * files it leaves in a folder. The suite starts the scheduler with the cups-private script, keeps
 * its address in server_, and shares both with its tests. Printing returns before the backend is
 * done, so the tests poll for the file or for the queue's state. One test compares the text of the
 * PDF with the expected grid, the other checks a folder that cannot be written.
 */
#include "program_run.h"
#include "render/render_test_support.h"
#include "support/temp_dir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace korvane::test {
namespace {

const std::string Scripts = KORVANE_SCRIPTS_DIR;
const std::string Print = KORVANE_PRINT_PROGRAM;

// A private scheduler whose queue Korvane-PDF renders every job with the korvane-pdf backend.
class PdfQueue : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Holds both the scheduler's files and the PDF folder, so it has to outlive the scheduler.
        // Mode 0711 below lets other users pass through the folder without listing it.
        folder_ = new TempDir;
        ::chmod(folder_->path().c_str(), 0711); // the backend runs as lp
        // The queue's target carries charset=437, which has to agree with the code page that the
        // jobs are converted to.
        const ProgramResult started = runProgram({Scripts + "/cups-private", "start", folder_->pathOf("cups"),
                                                  "--pdf-backend", KORVANE_PDF_BACKEND, "--pdf-queue",
                                                  "Korvane-PDF=" + folder_->pathOf("pdf") + "?charset=437"});
        ASSERT_EQ(started.status, 0) << started.err;
        // The script prints the server's address on its first line; the tests pass it to -H and
        // -h.
        server_ = started.out.substr(0, started.out.find('\n'));
    }
    static void TearDownTestSuite() {
        // Stop first: the script finds the scheduler by its folder, which the next line removes.
        runProgram({Scripts + "/cups-private", "stop", folder_->pathOf("cups")});
        delete folder_;
    }

    static std::string pdfFolder() { return folder_->pathOf("pdf"); }

    // Waits until the file exists (the backend renames it into place when done); false after 30 s.
    static bool waitFor(const std::string& file) {
        // The loop sleeps up to 300 times for 100 ms, and the last check also counts a file that
        // came during the final sleep.
        for (int tries = 0; tries < 300 && !std::filesystem::exists(file); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::filesystem::exists(file);
    }

    static TempDir* folder_;
    static std::string server_;
};

TempDir* PdfQueue::folder_ = nullptr;
std::string PdfQueue::server_;

// Prints 150 lines, which at 66 to a page make pages of 66, 66 and 18 lines, hence the 3 expected
// below.
TEST_F(PdfQueue, TurnsAKorvaneJobIntoAPdfWithItsPagesAndText) {
    TempDir input;
    std::string text;
    for (int line = 1; line <= 150; ++line) {
        text += "Ledger line " + std::to_string(line) + " balance [due]\r\n";
    }
    const std::string file = input.write("ledger.txt", text);

    const ProgramResult printed = runProgram({Print, "-P", "Korvane-PDF", "-H", server_, "--no-convert",
                                              "--codepages", "1252:437", "-m", "standard-elite", file});
    ASSERT_EQ(printed.status, 0) << printed.err;

    // The name holds the job's number and title. CUPS numbers jobs across all queues, so this has
    // to be the first job of the suite's scheduler; a test that prints earlier would change the 1.
    const std::string pdf = pdfFolder() + "/job-1-ledger.txt.pdf";
    ASSERT_TRUE(waitFor(pdf)) << "no " << pdf;
    const std::string stream = jobStream(1, true, text);
    preview::InterpreterOptions options;
    options.characterTable = preview::CharacterTable::Pc437;
    // Elite type has 12 characters to the inch, so a column is a twelfth of an inch. Blanks are
    // not collapsed here, so they have to match too.
    const PageTexts expected = gridPages(stream, preview::UnitsPerInch / 12, options);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_TRUE(samePages(pdfPages(pdf), expected));
}

TEST_F(PdfQueue, StopsWithAClearMessageAndKeepsTheJobWhenItCannotWriteItsFolder) {
    TempDir input;
    const std::string locked = folder_->pathOf("locked");
    // Mode 0555 leaves the folder readable but closed to writing, and the backend does not run as
    // root, so it meets "Permission denied".
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    ASSERT_EQ(
        runProgram({"lpadmin", "-h", server_, "-p", "Korvane-Locked", "-E", "-v", "korvane-pdf:" + locked})
            .status,
        0);

    const ProgramResult printed =
        runProgram({Print, "-P", "Korvane-Locked", "-H", server_, input.write("note.txt", "hello\r\n")});
    // The program succeeds even so, because it only hands the job to the scheduler. The failure
    // shows up later, in the queue's state.
    ASSERT_EQ(printed.status, 0) << printed.err;

    const std::string message = "Cannot write PDF files to " + locked + ": Permission denied";
    std::string state;
    // Waits for the message and not just for any change, since the queue passes through other
    // states first. After 30 s the checks below fail with the last state seen.
    for (int tries = 0; tries < 300 && state.find(message) == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state = runProgram({"lpstat", "-h", server_, "-l", "-p", "Korvane-Locked"}).out;
    }
    EXPECT_NE(state.find("disabled"), std::string::npos) << state;
    EXPECT_NE(state.find(message), std::string::npos) << state;
    // The stopped queue still lists the job, so it can print once the folder is writable.
    EXPECT_NE(runProgram({"lpstat", "-h", server_, "-o", "Korvane-Locked"}).out, "") << "the job was lost";
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

} // namespace
} // namespace korvane::test
