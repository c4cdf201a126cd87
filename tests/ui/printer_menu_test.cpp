#include "printing/messages.h"
#include "support/preferences_location.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"
#include "ui/fake_main_view.h"
#include "ui/main_presenter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace korvane::ui {
namespace {

using test::EventLog;
using test::FakeView;
using test::PreferencesLocation;
using test::RecordingSpooler;
using test::TempDir;

class PrinterMenuTest : public testing::Test {
protected:
    PrinterMenuTest() {
        spooler.names = {"Epson LX-300", "Star NX"};
        view.onClose = [this] { closed = presenter.requestClose(); };
        presenter.FormCreate(dir.pathOf("korvane"), {});
        view.file = dir.write("doc.txt", "one\r\ntwo\r\n");
    }

    const PrinterMenuItem& item(PrinterCommand command) {
        menu = presenter.printerMenu();
        const auto found = std::find_if(menu.begin(), menu.end(), [command](const PrinterMenuItem& entry) {
            return entry.command == command;
        });
        if (found == menu.end())
            throw std::logic_error("no such item");
        return *found;
    }

    PrinterPreferences remembered(const std::string& printer) {
        return PrinterPreferencesStore(location.path()).load(printer).preferences;
    }

    TempDir dir;
    PreferencesLocation location;
    EventLog log;
    RecordingSpooler spooler{log};
    EventLog pagesLog;
    std::vector<PrinterPreferences> pageSpoolersMade; // what each page spooler was made for
    MainPresenter::PageSpoolerFactory makePageSpooler = [this](const PrinterPreferences& preferences) {
        pageSpoolersMade.push_back(preferences);
        return std::make_unique<RecordingSpooler>(pagesLog);
    };
    FakeView view;
    MainPresenter presenter{view, spooler, PrinterPreferencesStore(location.path()), makePageSpooler};
    std::vector<PrinterMenuItem> menu;
    bool closed = false;
};

TEST_F(PrinterMenuTest, ChoiceIsRememberedPerPrinterAndTicked) {
    EXPECT_TRUE(item(PrinterCommand::PrintAsBytes).ticked);
    EXPECT_FALSE(item(PrinterCommand::PrintAsPages).ticked);
    presenter.printerMenuClick(PrinterCommand::PrintAsPages);
    EXPECT_TRUE(item(PrinterCommand::PrintAsPages).ticked);
    EXPECT_FALSE(item(PrinterCommand::PrintAsBytes).ticked);
    EXPECT_EQ(remembered("Epson LX-300").printAs, PrintAs::Pages);

    view.printer = 1;
    EXPECT_TRUE(item(PrinterCommand::PrintAsBytes).ticked);
    EXPECT_EQ(remembered("Star NX").printAs, PrintAs::EscpBytes);

    // Another window on the same store: the next run.
    FakeView nextView;
    MainPresenter next{nextView, spooler, PrinterPreferencesStore(location.path()), makePageSpooler};
    next.FormCreate(dir.pathOf("korvane"), {});
    const auto nextMenu = next.printerMenu();
    EXPECT_TRUE(nextMenu.at(1).ticked) << nextMenu.at(1).text;
    EXPECT_TRUE(view.errorBoxes.empty() && view.messages.empty());
}

TEST_F(PrinterMenuTest, PrintSendsPagesThroughThePageSpoolerWithTheOffsetOnlyWhenChosen) {
    presenter.btnPrintClick();
    EXPECT_NE(spooler.stream, "");
    EXPECT_TRUE(pageSpoolersMade.empty());

    spooler.stream.clear();
    PrinterPreferencesStore(location.path()).save("Epson LX-300", {PrintAs::Pages, 2.5, -1});
    presenter.btnPrintClick();
    EXPECT_EQ(spooler.stream, "");
    ASSERT_EQ(pageSpoolersMade.size(), 1u);
    EXPECT_EQ(pageSpoolersMade.front(), (PrinterPreferences{PrintAs::Pages, 2.5, -1}));
    EXPECT_NE(std::find(pagesLog.begin(), pagesLog.end(), "endDocument"), pagesLog.end());
    EXPECT_EQ(view.pageLabel, "1");
}

TEST_F(PrinterMenuTest, OffsetBoxShowsTheRememberedOffsetAndKeepsAConfirmedOne) {
    PrinterPreferencesStore(location.path()).save("Epson LX-300", {PrintAs::Pages, 1, 2});
    view.offsetAnswer = std::pair(-3.5, 12.0);
    presenter.printerMenuClick(PrinterCommand::PrintOffset);
    EXPECT_EQ(view.offsetShown, std::pair(1.0, 2.0));
    EXPECT_EQ(remembered("Epson LX-300"), (PrinterPreferences{PrintAs::Pages, -3.5, 12}));

    view.offsetAnswer.reset();
    presenter.printerMenuClick(PrinterCommand::PrintOffset);
    EXPECT_EQ(view.offsetShown, std::pair(-3.5, 12.0));
    EXPECT_EQ(remembered("Epson LX-300"), (PrinterPreferences{PrintAs::Pages, -3.5, 12}));
}

TEST_F(PrinterMenuTest, DamagedStoreIsReportedOnceAndItsDefaultsStand) {
#ifdef _WIN32
    GTEST_SKIP() << "the store is the registry here, not a file";
#endif
    std::filesystem::create_directories(location.path());
    std::ofstream(location.path() + "/printers.conf") << "\x01garbage without form\n";
    EXPECT_TRUE(item(PrinterCommand::PrintAsBytes).ticked);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages.front().find("printers.conf"), std::string::npos) << view.messages.front();
    presenter.btnPrintClick();
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_NE(spooler.stream, "");
}

TEST_F(PrinterMenuTest, StoreThatCannotBeWrittenShowsTheErrorBoxAndKeepsTheChoice) {
#ifdef _WIN32
    GTEST_SKIP() << "the store is the registry here, not a file";
#endif
    std::filesystem::create_directories(location.path());
    // A folder where the store's file should be.
    std::filesystem::create_directories(location.path() + "/printers.conf");
    presenter.printerMenuClick(PrinterCommand::PrintAsPages);
    ASSERT_EQ(view.errorBoxes.size(), 1u);
    EXPECT_NE(view.errorBoxes.front().find("cannot save"), std::string::npos) << view.errorBoxes.front();
}

TEST_F(PrinterMenuTest, ItemsNeedAPrinterAndNoJob) {
    for (const PrinterMenuItem& entry : presenter.printerMenu())
        EXPECT_TRUE(entry.enabled) << entry.text;

    view.printer = -1;
    EXPECT_FALSE(item(PrinterCommand::PrintAsBytes).enabled);
    EXPECT_FALSE(item(PrinterCommand::PrintAsPages).enabled);
    EXPECT_FALSE(item(PrinterCommand::PrintOffset).enabled);
    EXPECT_TRUE(item(PrinterCommand::Preview).enabled);
    view.printer = 0;

    view.onEvents = [this] {
        for (const PrinterMenuItem& entry : presenter.printerMenu())
            EXPECT_FALSE(entry.enabled) << entry.text << " during a job";
        presenter.printerMenuClick(PrinterCommand::PrintAsPages);
    };
    view.file = dir.write("long.txt", std::string(200, '\n'));
    presenter.btnPrintClick();
    EXPECT_EQ(remembered("Epson LX-300").printAs, PrintAs::EscpBytes);
}

TEST_F(PrinterMenuTest, PagesChosenWhereNoneCanBePrintedAreKeptAndPrintRefusesWithoutSendingBytes) {
    FakeView plainView;
    MainPresenter withoutPages{plainView, spooler, PrinterPreferencesStore(location.path())};
    withoutPages.FormCreate(dir.pathOf("korvane"), {});
    plainView.file = view.file;
    ASSERT_TRUE(withoutPages.printerMenu().at(1).enabled);
    withoutPages.printerMenuClick(PrinterCommand::PrintAsPages);
    EXPECT_TRUE(withoutPages.printerMenu().at(1).ticked);
    EXPECT_EQ(remembered("Epson LX-300").printAs, PrintAs::Pages);

    withoutPages.btnPrintClick();
    EXPECT_TRUE(log.empty()) << "the printer was used";
    ASSERT_EQ(plainView.errorBoxes.size(), 1u);
    EXPECT_NE(plainView.errorBoxes.front().find("cannot print pages"), std::string::npos)
        << plainView.errorBoxes.front();

    withoutPages.printerMenuClick(PrinterCommand::PrintAsBytes);
    withoutPages.btnPrintClick();
    EXPECT_NE(spooler.stream, "");
    EXPECT_EQ(plainView.errorBoxes.size(), 1u);
}

TEST_F(PrinterMenuTest, PreviewShowsTheStreamPrintWouldSendAndPrintsNothing) {
    view.mode = 2;
    view.feed = false;
    view.page1 = 3;
    view.page2 = 5;
    presenter.printerMenuClick(PrinterCommand::Preview);
    ASSERT_EQ(view.previews.size(), 1u);
    EXPECT_TRUE(log.empty()) << "the printer was used";
    EXPECT_EQ(view.pageLabel, "0");
    EXPECT_EQ(view.barPosition, 0);

    presenter.btnPrintClick();
    EXPECT_EQ(view.previews.front(), spooler.stream);
}

TEST_F(PrinterMenuTest, PreviewOfAMissingFileShowsItsMessageAndNoPreview) {
    view.file = dir.pathOf("gone.txt");
    presenter.printerMenuClick(PrinterCommand::Preview);
    EXPECT_TRUE(view.previews.empty());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages.front().find("gone.txt"), std::string::npos) << view.messages.front();
}

TEST_F(PrinterMenuTest, PrintDuringAPreviewIsIgnoredAndThePreviewStillOpens) {
    view.onEvents = [this] {
        EXPECT_FALSE(item(PrinterCommand::Preview).enabled);
        presenter.btnPrintClick();
    };
    view.file = dir.write("long.txt", std::string(200, '\n'));
    presenter.previewClick();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(view.previews.size(), 1u);
    EXPECT_TRUE(item(PrinterCommand::Preview).enabled);
}

TEST_F(PrinterMenuTest, CloseDuringAPreviewClosesTheWindowInsteadOfShowingIt) {
    view.onEvents = [this] { view.closeWindow(); };
    view.file = dir.write("long.txt", std::string(200, '\n'));
    presenter.previewClick();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(view.previews.empty());
}

TEST_F(PrinterMenuTest, PreviewIsOfferedOnlyByAWindowThatCanShowIt) {
    EXPECT_TRUE(item(PrinterCommand::Preview).enabled);
    view.previewable = false;
    EXPECT_FALSE(item(PrinterCommand::Preview).enabled);
    presenter.printerMenuClick(PrinterCommand::Preview);
    EXPECT_TRUE(view.previews.empty());
}

} // namespace
} // namespace korvane::ui
