#include "printing/messages.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"
#include "ui/fake_main_view.h"
#include "ui/main_presenter.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace korvane::ui {
namespace {

using test::EventLog;
using test::FakeView;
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

    TempDir dir;
    EventLog log;
    RecordingSpooler spooler{log};
    FakeView view;
    MainPresenter presenter{view, spooler};
    std::vector<PrinterMenuItem> menu;
    bool closed = false;
};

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
