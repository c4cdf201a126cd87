#include "printing/spooler_file.h"
#include "printing/system_spooler.h"
#include "support/recording_job.h"
#include "win32/main_controls.h"
#include "win32/window_fixture.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>

namespace korvane::test {
namespace {

namespace id = win32::main_controls;

const std::string Start = "\x1B\x52\x02";
const std::string Standard = std::string("\x1B\x21\x00", 3);
const std::string Condensed = "\x1B\x21\x04";
const std::string End = std::string("\x1B\x21\x00", 3);

// Lines named by their number: "line 1", "line 2", ...
std::string numberedLines(int count, const char* lineEnd) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + lineEnd;
    return text;
}

class PrintTest : public WindowTest {
protected:
    void SetUp() override { openWindow(spooler); }

    // Prints on the file spooler into output.prn, with the file name field set to file.
    void print(const std::string& file) {
        window->setFileName(file);
        window->addPrinters({target});
        window->selectPrinter(0);
        press(id::btnPrint);
    }
    std::string printed() const { return readWholeFile(target); }
    bool printedAnything() const { return GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES; }
    std::pair<int, int> bar() const {
        PBRANGE range{};
        SendMessageA(control(id::pb), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        return {int(SendMessageA(control(id::pb), PBM_GETPOS, 0, 0)), range.iHigh};
    }
    std::string pageLabel() const { return textOf(control(id::lblPage)); }

    FileSpooler spooler;
    std::string target = dir.pathOf("output.prn");
};

TEST_F(PrintTest, AOneLineFileGivesItsExactBytesOnePageAndTheBar) {
    print(dir.write("abc.txt", "abc\r\n"));
    EXPECT_EQ(printed(), Start + Standard + "abc\n" + End);
    EXPECT_EQ(pageLabel(), "1");
    // The bar's maximum is the file's size; each line adds what its write reported.
    EXPECT_EQ(bar(), (std::pair<int, int>{4, 5}));
    EXPECT_TRUE(watch.boxes.empty());
}

TEST_F(PrintTest, TheJobTakesModeConversionFeedAndPageLengthFromTheControls) {
    SendMessageA(control(id::cmbModes), CB_SETCURSEL, 2, 0); // Condensed
    press(id::chkAnsiOem);                                   // send the bytes as read
    press(id::chkFeed);                                      // manual feed
    const HWND pageLength = control(id::edtPage2);
    focus(id::edtPage2);
    SendMessageA(pageLength, EM_SETSEL, 0, -1);
    for (const char key : {'6', '8'})
        SendMessageA(pageLength, WM_CHAR, WPARAM(key), 1);

    print(dir.write("pages.txt", numberedLines(134, "\r\n") + "\xE9\r\n"));

    // Pages of 67 lines; 68 - 66 + 1 blank lines after each of them.
    const std::string blankLines = "\r\n\r\n\r\n";
    const std::string firstPage = numberedLines(67, "\n");
    std::string secondPage;
    for (int i = 68; i <= 134; ++i)
        secondPage += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(printed(),
              Start + Condensed + firstPage + blankLines + secondPage + blankLines + "\xE9\n" + End);
    EXPECT_EQ(pageLabel(), "3");
}

TEST_F(PrintTest, ConversionToOemIsOnByDefault) {
    char oem[2] = {};
    CharToOemBuffA("\xE9", oem, 1);
    ASSERT_NE(oem[0], '\xE9') << "the OEM code page keeps this byte; the test needs one it changes";
    print(dir.write("oem.txt", "\xE9\r\n"));
    EXPECT_EQ(printed(), Start + Standard + oem[0] + "\n" + End);
}

TEST_F(PrintTest, AFileNameWithAnsiLettersPrints) {
    const std::string name = dir.write("\xE4\xE0\xED\xED\xFB\xE5.txt", "abc\r\n");
    openWindow(spooler, {name});
    ASSERT_EQ(textOf(control(id::edtFileName)), name);
    print(name);
    EXPECT_EQ(printed(), Start + Standard + "abc\n" + End);
    EXPECT_TRUE(watch.boxes.empty());
}

TEST_F(PrintTest, PrintPressedAgainDuringAJobIsIgnored) {
    // Handled at the job's first page end.
    PostMessageA(window->handle(), WM_COMMAND, MAKEWPARAM(id::btnPrint, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control(id::btnPrint)));
    print(dir.write("long.txt", numberedLines(150, "\r\n")));

    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, window->handle(), WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    EXPECT_EQ(printed(), Start + Standard + numberedLines(150, "\n") + End);
    EXPECT_EQ(pageLabel(), "3");
    EXPECT_TRUE(watch.boxes.empty());
}

TEST_F(PrintTest, ACloseAskedForDuringAJobTakesEffectWhenItEnds) {
    PostMessageA(window->handle(), WM_CLOSE, 0, 0);
    print(dir.write("long.txt", numberedLines(150, "\r\n")));

    EXPECT_TRUE(IsWindow(window->handle()));
    EXPECT_EQ(printed(), Start + Standard + numberedLines(150, "\n") + End);
    pump();
    EXPECT_FALSE(IsWindow(window->handle()));
}

TEST_F(PrintTest, TheMessageBoxIsOwnedByTheWindowAndLeavesBarAndLabel) {
    print(dir.pathOf("missing.txt"));
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_EQ(watch.boxes[0].owner, window->handle());
    EXPECT_EQ(pageLabel(), "0");
    EXPECT_EQ(bar(), (std::pair<int, int>{0, 100}));
    EXPECT_TRUE(IsWindowEnabled(window->handle()));
}

// A file that cannot be printed, and the box that says so.
struct BadFile {
    const char* name;
    std::string (*make)(const TempDir& dir);
    std::string (*text)(const TempDir& dir);
    bool errorIcon;
};

void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

class BadFileTest : public PrintTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, ShowsItsBoxAndPrintsNothing) {
    const BadFile& bad = GetParam();
    const std::string file = bad.make(dir);
    // Held open without sharing, as another program writing it would.
    const HANDLE holder = CreateFileA(dir.pathOf("locked.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    print(file);
    if (holder != INVALID_HANDLE_VALUE)
        CloseHandle(holder);

    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_EQ(watch.boxes[0].text, bad.text(dir));
    EXPECT_EQ(watch.boxes[0].caption, "Korvane");
    EXPECT_EQ(watch.boxes[0].hasIcon, bad.errorIcon);
    EXPECT_FALSE(printedAnything());
    EXPECT_EQ(pageLabel(), "0");
    // The window goes on working.
    print(dir.write("good.txt", "x\r\n"));
    EXPECT_EQ(printed(), Start + Standard + "x\n" + End);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"Missing", [](const TempDir& dir) { return dir.pathOf("missing.txt"); },
                [](const TempDir& dir) { return "File: " + dir.pathOf("missing.txt") + " not exist."; },
                false},
        BadFile{"Folder", [](const TempDir& dir) { return dir.path().string(); },
                [](const TempDir& dir) { return "File: " + dir.path().string() + " not exist."; }, false},
        BadFile{"Empty name", [](const TempDir&) { return std::string(); },
                [](const TempDir&) { return std::string("File:  not exist."); }, false},
        BadFile{"Locked", [](const TempDir& dir) { return dir.write("locked.txt", "x\r\n"); },
                [](const TempDir&) { return std::string("I/O error 32."); }, true}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

TEST_F(PrintTest, APrinterThatCannotBeOpenedIsNamedInTheBox) {
    const auto system = makeSystemSpooler();
    openWindow(*system);
    window->setFileName(dir.write("abc.txt", "abc\r\n"));
    window->addPrinters({"Korvane no such printer"});
    window->selectPrinter(0);
    press(id::btnPrint);
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_EQ(watch.boxes[0].text, "Error open printer: Korvane no such printer.");
    EXPECT_FALSE(watch.boxes[0].hasIcon);
    EXPECT_EQ(pageLabel(), "0");
}

TEST_F(PrintTest, ASpoolerFailureMidJobIsReportedAndTheJobCancelled) {
    EventLog log;
    RecordingSpooler failing(log);
    failing.names = {"Printer"};
    failing.failOn("write", 70);
    openWindow(failing);
    window->setFileName(dir.write("long.txt", numberedLines(150, "\r\n")));
    press(id::btnPrint);

    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_EQ(watch.boxes[0].text, "Error writing to printer: Printer.");
    EXPECT_FALSE(watch.boxes[0].hasIcon);
    EXPECT_NE(std::find(log.begin(), log.end(), "cancelDocument"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "endDocument"), log.end());
    EXPECT_TRUE(IsWindow(window->handle()));
}

} // namespace
} // namespace korvane::test
