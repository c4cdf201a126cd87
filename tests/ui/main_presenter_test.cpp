/*
 * Drives the presenter through whole user actions, from start-up to printing and closing, with a
 * fake view and a recording spooler in place of the window and the printer. A test prepares files
 * in a temporary folder, sets the view's fields, calls a handler and then checks the view, the log
 * and the bytes sent. Events in the middle of a job come from the view's onEvents hook, which runs
 * inside the print call at a page end. Closing goes round in a circle: the presenter asks the view
 * to close, and the view asks the presenter whether it may.
 */
#include "printing/in_out_error.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"
#include "ui/fake_main_view.h"
#include "ui/main_presenter.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace korvane::ui {
namespace {

using test::EventLog;
using test::FakeView;
using test::RecordingSpooler;
using test::TempDir;

const std::string Header = "\x1B\x52\x02";
// The length is given because the third byte is NUL, and a string built from the bare literal
// would end before it.
const std::string Standard = std::string("\x1B\x21\x00", 3);

// The order of the members matters: the spooler refers to the log, and the presenter to the view
// and the spooler, so each is built after what it uses and destroyed before it.
class MainPresenterTest : public testing::Test {
protected:
    MainPresenterTest() {
        spooler.names = {"Epson LX-300", "Star NX"};
        // The window closes when the presenter lets it, as a toolkit's close does.
        view.onClose = [this] { closed = presenter.requestClose(); };
    }

    // Names a program inside the temporary folder that need not exist; the help file is looked for
    // beside it.
    std::string program() const { return dir.pathOf("korvane"); }
    // Starts up with this file as the only argument, which also selects the first printer.
    void startWith(const std::string& fileName) { presenter.FormCreate(program(), {fileName}); }

    TempDir dir;
    EventLog log;
    RecordingSpooler spooler{log};
    FakeView view;
    MainPresenter presenter{view, spooler};
    bool closed = false;
};

struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string expected;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class StartUpArgument : public MainPresenterTest, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(StartUpArgument, IsTheFileOnlyWhenItIsTheFirstAndAnExistingFile) {
    dir.write("doc.txt", "x");
    dir.write("my doc.txt", "x");
    std::filesystem::create_directory(dir.path() / "folder");
    // Relative names such as doc.txt are looked up in the working directory, so the test moves
    // into its folder for the call. That directory belongs to the whole process, so it is put back
    // before the checks.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    presenter.FormCreate(program(), GetParam().arguments);
    std::filesystem::current_path(previous);
    EXPECT_EQ(view.file, GetParam().expected);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.errorBoxes.empty());
}

// In the missing_file case the second argument does exist, which shows that the presenter does not
// go on to the next one.
INSTANTIATE_TEST_SUITE_P(Arguments, StartUpArgument,
                         testing::Values(ArgumentCase{"relative_name_kept_relative", {"doc.txt"}, "doc.txt"},
                                         ArgumentCase{"name_with_blanks", {"my doc.txt"}, "my doc.txt"},
                                         ArgumentCase{
                                             "only_the_first_counts", {"doc.txt", "my doc.txt"}, "doc.txt"},
                                         ArgumentCase{"folder", {"folder"}, ""},
                                         ArgumentCase{"missing_file", {"missing.txt", "doc.txt"}, ""},
                                         ArgumentCase{"wildcard", {"*.txt"}, ""},
                                         ArgumentCase{"empty", {""}, ""}, ArgumentCase{"none", {}, ""}));

TEST_F(MainPresenterTest, StartUpListsPrintersInOrderAndSelectsTheFirst) {
    presenter.FormCreate(program(), {});
    EXPECT_EQ(view.printers, spooler.names);
    EXPECT_EQ(view.printer, 0);
    EXPECT_EQ(presenter.printerName(), "Epson LX-300");
}

TEST_F(MainPresenterTest, StartUpWithoutPrintersSelectsNothing) {
    spooler.names.clear();
    presenter.FormCreate(program(), {});
    EXPECT_EQ(view.printer, -1);
    EXPECT_EQ(presenter.printerName(), "");
}

// A printer list that fails, as a spooler whose enumeration runs out of memory would.
class FailingListSpooler : public RecordingSpooler {
public:
    using RecordingSpooler::RecordingSpooler;
    std::vector<std::string> printerNames() override { throw std::runtime_error("enumeration failed"); }
};

TEST_F(MainPresenterTest, StartUpDropsErrorsOfTheListSilentlyButKeepsTheFile) {
    FailingListSpooler failing(log);
    // A second presenter on the same view; the one in the fixture is never started in this test.
    MainPresenter withFailingList(view, failing);
    const std::string file = dir.write("a.txt", "x");
    withFailingList.FormCreate(program(), {file});
    EXPECT_EQ(view.file, file);
    EXPECT_TRUE(view.printers.empty());
    EXPECT_TRUE(view.errorBoxes.empty());
}

TEST_F(MainPresenterTest, HelpShowsTheChmBesideTheProgramDecidedAtStartUp) {
    const std::string chm = dir.write("korvane.chm", "ITSF");
    presenter.FormCreate(program(), {});
    // The file is gone before the click, so the path shown can only come from what start-up found.
    std::filesystem::remove(chm);
    presenter.btnHelpClick();
    EXPECT_EQ(view.helpShown, std::vector<std::string>{chm});
}

TEST_F(MainPresenterTest, HelpWithoutChmAtStartUpDoesNothing) {
    presenter.FormCreate(program(), {});
    dir.write("korvane.chm", "put there after start-up");
    presenter.btnHelpClick();
    EXPECT_TRUE(view.helpShown.empty());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.errorBoxes.empty());
}

TEST_F(MainPresenterTest, BuiltInGuideShowsWithoutAHelpFile) {
    view.builtInHelp = true;
    presenter.FormCreate(program(), {});
    presenter.btnHelpClick();
    // An empty name stands for the built-in guide. Once the .chm file exists and start-up runs
    // again, its path is passed instead.
    EXPECT_EQ(view.helpShown, std::vector<std::string>{""});
    const std::string chm = dir.write("korvane.chm", "ITSF");
    presenter.FormCreate(program(), {});
    presenter.btnHelpClick();
    EXPECT_EQ(view.helpShown, (std::vector<std::string>{"", chm}));
}

TEST_F(MainPresenterTest, FeedEnablesTheManualLengthWhileUnticked) {
    view.feed = false;
    presenter.chkFeedClick();
    EXPECT_TRUE(view.page2Enabled);
    view.feed = true;
    presenter.chkFeedClick();
    EXPECT_FALSE(view.page2Enabled);
    // Ticking and unticking only enables or disables the field; the number in it stays.
    EXPECT_EQ(view.page2, 67);
}

struct DialogCase {
    const char* name;
    std::optional<std::string> chosen; // relative to the test's folder
    std::string fileAfter;             // likewise; "old.txt" was there before
};

void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << c.name;
}

class OpenDialog : public MainPresenterTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(OpenDialog, TakesOnlyAConfirmedExistingFile) {
    dir.write("old.txt", "x");
    dir.write("report.txt", "x");
    std::filesystem::create_directory(dir.path() / "folder");
    view.file = dir.pathOf("old.txt");
    // Without a chosen name the view's answer stays empty, which is how the fake dialog reports a
    // cancel.
    if (GetParam().chosen)
        view.dialogAnswer = dir.pathOf(*GetParam().chosen);
    presenter.btnFileClick();
    EXPECT_EQ(view.file, dir.pathOf(GetParam().fileAfter));
    EXPECT_TRUE(view.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, OpenDialog,
                         testing::Values(DialogCase{"confirmed_file", "report.txt", "report.txt"},
                                         DialogCase{"cancelled", std::nullopt, "old.txt"},
                                         DialogCase{"missing_file", "gone.txt", "old.txt"},
                                         DialogCase{"folder", "folder", "old.txt"}));

TEST_F(MainPresenterTest, PrintSendsTheFileWithTheViewsSettings) {
    startWith(dir.write("abc.txt", "abc\r\n"));
    // Set after start-up, because FormCreate selects the first printer and would overwrite the
    // choice.
    view.printer = 1;
    presenter.btnPrintClick();
    EXPECT_EQ(spooler.openedPrinter, "Star NX");
    EXPECT_EQ(spooler.stream, Header + Standard + "abc\n" + Standard);
    EXPECT_EQ(view.pageLabel, "1");
    EXPECT_EQ(view.barMaximum, 5);
    EXPECT_EQ(view.barPosition, 4); // one byte counted for the line end
    EXPECT_EQ(presenter.progressPosition(), 4u);
}

TEST_F(MainPresenterTest, JobReadsModeFeedLengthsAndConversionFromTheView) {
    startWith(dir.write("two.txt", "a\nb\n"));
    view.mode = 2;
    view.feed = false;
    view.page1 = 0;   // a page end after every line
    view.page2 = 1.9; // truncated to 1: two blank lines per page end
    presenter.btnPrintClick();
    // The mode bytes and the text are separate literals because an a straight after \x04 would be
    // read as a hex digit of the escape. Each of the two lines is a page of its own, followed by
    // two blank lines, as the manual length of 1 asks.
    EXPECT_EQ(spooler.stream, Header + "\x1B\x21\x04" + "a\n\r\n\r\n" + "b\n\r\n\r\n" + Standard);
    EXPECT_EQ(view.pageLabel, "2");
}

TEST_F(MainPresenterTest, MissingFileShowsItsMessageAndTouchesNothing) {
    presenter.btnPrintClick();
    // Two blanks stand in a row because the file name between them is empty.
    EXPECT_EQ(view.messages, std::vector<std::string>{"File:  not exist."});
    EXPECT_TRUE(spooler.openedPrinter.empty());
    // 100 and "0" are the fake view's starting values, so the bar and the page count were not
    // touched.
    EXPECT_EQ(view.barMaximum, 100);
    EXPECT_EQ(view.pageLabel, "0");
}

TEST_F(MainPresenterTest, EmptyFileShowsAnEmptyBarNotABusyOne) {
    startWith(dir.write("empty.txt", ""));
    presenter.btnPrintClick();
    // Some toolkits draw a bar with a maximum of 0 as busy, so an empty file gets a maximum of 1
    // and a position of 0.
    EXPECT_EQ(view.barMaximum, 1);
    EXPECT_EQ(view.barPosition, 0);
    EXPECT_EQ(view.pageLabel, "0");
}

TEST_F(MainPresenterTest, BarFollowsInThousandthsAndEndsWhereTheJobDid) {
    std::string text;
    for (int i = 0; i < 3001; ++i)
        text += "ab\r\n";
    startWith(dir.write("long.txt", text));
    // A page of a million lines keeps the 3001 lines free of page ends.
    view.page1 = 1e6;
    presenter.btnPrintClick();
    EXPECT_EQ(view.barMaximum, 12004);
    EXPECT_EQ(view.barPosition, 9003); // three bytes counted per line
    // Not one redraw per line: the bar moves in steps of a thousandth at least.
    EXPECT_LT(view.barUpdates, 1100);
    // A thousandth of 12004 is about 12, so 9003 counted bytes make some 750 updates at most,
    // against 3001 for one per line. The lower limit shows that the bar does move during the job.
    EXPECT_GT(view.barUpdates, 100);
}

TEST_F(MainPresenterTest, HugeFileScalesIntoTheBarsRange) {
    presenter.setProgressMaximum(std::uint64_t(1) << 40);
    presenter.setProgressPosition(std::uint64_t(1) << 39);
    // 2^40 does not fit an int, so the bar's range ends at INT_MAX and half the file lands at half
    // of it; the tolerance of 1 allows for rounding.
    EXPECT_EQ(view.barMaximum, INT_MAX);
    EXPECT_NEAR(view.barPosition, INT_MAX / 2, 1);
    presenter.setProgressPosition(std::uint64_t(1) << 41); // beyond the maximum: a full bar
    EXPECT_EQ(view.barPosition, INT_MAX);
    // The presenter keeps the position in 64 bits, unscaled but held to the maximum.
    EXPECT_EQ(presenter.progressPosition(), std::uint64_t(1) << 40);
}

TEST_F(MainPresenterTest, ErrorDuringTheJobShowsTheErrorBoxAndTheWindowGoesOn) {
    startWith(dir.write("a.txt", "a\nb\n"));
    view.page1 = 0;
    // The first page end lets a handler run that fails, as a reader error would end the job.
    view.onEvents = [] { throw EInOutError(32); };
    presenter.btnPrintClick();
    EXPECT_EQ(view.errorBoxes, std::vector<std::string>{"I/O error 32."});
    // The job breaks off at the first page end: the second line and the closing bytes are missing.
    EXPECT_EQ(spooler.stream, Header + Standard + "a\n");
    EXPECT_FALSE(presenter.isJobRunning());

    // Emptied so that the next check sees the second job alone. The hook was used up by the first,
    // so this one runs through and shows that a failed job does not block the next.
    spooler.stream.clear();
    presenter.btnPrintClick();
    EXPECT_EQ(spooler.stream, Header + Standard + "a\nb\n" + Standard);
}

TEST_F(MainPresenterTest, SecondPrintDuringAJobIsIgnored) {
    startWith(dir.write("three.txt", "1\n2\n3\n"));
    view.page1 = 0;
    std::string pageWhenPressed;
    view.onEvents = [&] {
        pageWhenPressed = view.pageLabel;
        // Runs inside the outer btnPrintClick, as a click would while the job lets waiting
        // messages run.
        presenter.btnPrintClick();
    };
    presenter.btnPrintClick();
    // Shows that the hook ran at the first page end, with the job still under way.
    EXPECT_EQ(pageWhenPressed, "1");
    EXPECT_EQ(std::count(log.begin(), log.end(), "openPrinter Epson LX-300"), 1);
    EXPECT_EQ(spooler.stream, Header + Standard + "1\n2\n3\n" + Standard);
    EXPECT_EQ(view.pageLabel, "3");
}

TEST_F(MainPresenterTest, CloseDuringAJobTakesEffectWhenItEnds) {
    startWith(dir.write("three.txt", "1\n2\n3\n"));
    view.page1 = 0;
    // Starts as true so that the test fails if the hook never runs.
    bool closedDuringJob = true;
    view.onEvents = [&] {
        presenter.btnCloseClick();
        closedDuringJob = closed;
    };
    presenter.btnPrintClick();
    EXPECT_FALSE(closedDuringJob);
    EXPECT_EQ(spooler.stream, Header + Standard + "1\n2\n3\n" + Standard);
    EXPECT_TRUE(closed);
    EXPECT_EQ(view.closeCalls, 2); // asked once during the job, done once after it
}

TEST_F(MainPresenterTest, CloseDuringAFailingJobFollowsTheErrorBox) {
    startWith(dir.write("two.txt", "1\n2\n"));
    view.page1 = 0;
    view.onEvents = [&] {
        presenter.btnCloseClick();
        throw EInOutError(5);
    };
    presenter.btnPrintClick();
    EXPECT_EQ(view.errorBoxes.size(), 1u);
    // The request to close outlives the exception: a job that ends in an error closes the window
    // too.
    EXPECT_TRUE(closed);
}

TEST_F(MainPresenterTest, CloseWithoutAJobIsAtOnce) {
    presenter.btnCloseClick();
    EXPECT_TRUE(closed);
    EXPECT_EQ(view.closeCalls, 1);
}

TEST_F(MainPresenterTest, AboutLinkShowsTheAboutBox) {
    presenter.JvLinkLabel2LinkClick();
    EXPECT_EQ(view.aboutBoxes, 1);
}

// A view whose controls fail, as a toolkit out of memory would.
class FailingView : public FakeView {
public:
    // Only these two calls fail; showErrorBox is inherited unchanged, so the errors can still be
    // read.
    void showAboutBox() override { throw std::runtime_error("no window"); }
    void setManualPageLengthEnabled(bool) override { throw std::bad_alloc(); }
};

TEST(MainPresenterErrors, HandlersShowTheirErrorsInTheErrorBox) {
    EventLog log;
    RecordingSpooler spooler(log);
    FailingView view;
    MainPresenter presenter(view, spooler);
    presenter.JvLinkLabel2LinkClick();
    presenter.chkFeedClick();
    // The first text passes through the full stop rule, while std::bad_alloc gets a fixed text in
    // place of its own.
    EXPECT_EQ(view.errorBoxes, (std::vector<std::string>{"no window.", "Out of memory."}));
}

} // namespace
} // namespace korvane::ui
