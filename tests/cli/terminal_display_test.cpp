#include "support/temp_dir.h"
#include "terminal_display.h"

#include <gtest/gtest.h>

namespace korvane::cli {
namespace {

// What the display wrote into a stream standing in for standard error.
class TerminalDisplayTest : public ::testing::Test {
protected:
    std::string written() {
        std::fflush(stream);
        std::rewind(stream);
        std::string text;
        for (int c; (c = std::fgetc(stream)) != EOF;) {
            text += static_cast<char>(c);
        }
        return text;
    }

    std::FILE* stream = std::tmpfile();
    ~TerminalDisplayTest() override { std::fclose(stream); }
};

TEST_F(TerminalDisplayTest, ProgressLineIsRedrawnAtPageEndsAndEndedBeforeMessages) {
    TerminalDisplay display(stream, true, "report.txt");
    display.setProgressMaximum(200);
    display.setProgressPosition(50);
    display.showPageCount(1);
    display.processEvents();
    display.setProgressPosition(200);
    display.showPageCount(2);
    display.processEvents();
    display.showMessage("Error writing to printer: P.");

    EXPECT_EQ(written(), "\rreport.txt:  25% (50 of 200 bytes), page 1"
                         "\rreport.txt: 100% (200 of 200 bytes), page 2\n"
                         "korvane-print: Error writing to printer: P.\n");
    EXPECT_EQ(display.pageCount(), 2);
}

TEST_F(TerminalDisplayTest, WithoutATerminalOnlyMessagesAppear) {
    TerminalDisplay display(stream, false, "report.txt");
    display.setProgressMaximum(0);
    display.processEvents();
    display.finishProgress();
    display.showMessage("File:  not exist.");

    EXPECT_EQ(written(), "korvane-print: File:  not exist.\n");
}

} // namespace
} // namespace korvane::cli
