#include "support/recording_job.h"
#include "win32/main_controls.h"
#include "win32/page_view.h"
#include "win32/preview_window.h"
#include "win32/window_fixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace korvane::test {
namespace {

namespace id = win32::main_controls;

// 70 lines, printed without form feeds: the printer breaks them at its 11-inch form, onto two pages,
// however many pages Print counts at 4 page lines. "Привет" in the ANSI code page 1251, which the job
// converts to the OEM code page 866 as Print does.
std::string jobText() {
    std::string text;
    for (int line = 1; line <= 70; ++line)
        text += "Line " + std::to_string(line) + ": \xCF\xF0\xE8\xE2\xE5\xF2\r\n";
    return text;
}

int screenDotsPerInch() {
    const HDC screen = GetDC(nullptr);
    const int dots = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dots;
}

class PreviewWindowTest : public WindowTest {
protected:
    void SetUp() override {
        spooler.names = {"Epson LX-300"};
        openWindow(spooler);
        SetWindowTextA(control(id::edtFileName), dir.write("doc.txt", jobText()).c_str());
        SetWindowTextA(control(id::edtPage1), "4");
    }

    // Chooses Preview in the printer list's menu; the preview window that opened, if any.
    PreviewWindow* openPreview() {
        whenMenuShows([](HWND popup, HMENU) { PostMessageA(popup, WM_CHAR, 'v', 1); });
        const HWND printers = control(id::cmbPrinters);
        SendMessageA(printers, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        SendMessageA(printers, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        pump();
        preview = PreviewWindow::of(FindWindowA(PreviewWindow::ClassName, nullptr));
        return preview;
    }

    std::string item(int itemId) { return textOf(GetDlgItem(preview->handle(), itemId)); }
    bool enabled(int itemId) { return IsWindowEnabled(GetDlgItem(preview->handle(), itemId)); }
    void click(int itemId) {
        SendMessageA(GetDlgItem(preview->handle(), itemId), BM_CLICK, 0, 0);
        pump();
    }
    void key(WPARAM virtualKey, char character = 0) {
        if (character)
            PostMessageA(GetFocus(), WM_CHAR, WPARAM(character), 1);
        else
            PostMessageA(GetFocus(), WM_KEYDOWN, virtualKey, 1);
        pump();
    }
    SIZE picture() {
        return win32::page_view::pictureSize(GetDlgItem(preview->handle(), PreviewWindow::imgPage));
    }

    EventLog log;
    RecordingSpooler spooler{log};
    PreviewWindow* preview = nullptr;
};

TEST_F(PreviewWindowTest, OpensFromTheMenuWithThePagesPrintMakesAndPrintsNothing) {
    ASSERT_TRUE(openPreview());
    EXPECT_TRUE(IsWindowVisible(preview->handle()));
    EXPECT_EQ(textOf(preview->handle()), "Korvane - Preview");
    EXPECT_EQ(GetWindow(preview->handle(), GW_OWNER), window->handle());
    EXPECT_EQ(item(PreviewWindow::lblPage), "Page 1 of 2");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(textOf(control(id::lblPage)), "0");
    // Letter paper, 8.5 x 11 in, at 75 %, with the job's text on it.
    const int dots = screenDotsPerInch();
    EXPECT_EQ(picture().cx, std::lround(8.5 * dots * 0.75));
    EXPECT_EQ(picture().cy, std::lround(11 * dots * 0.75));
    UpdateWindow(preview->handle());
    const int firstInk = darkPixelsOf(GetDlgItem(preview->handle(), PreviewWindow::imgPage));
    click(PreviewWindow::btnNext);
    UpdateWindow(preview->handle());
    const int secondInk = darkPixelsOf(GetDlgItem(preview->handle(), PreviewWindow::imgPage));
    // The first page holds 66 lines, the second 4.
    EXPECT_GT(firstInk, 10 * secondInk);
    EXPECT_GT(secondInk, 0);
}

TEST_F(PreviewWindowTest, ButtonsTurnThePagesUpToTheLastAndZoom) {
    ASSERT_TRUE(openPreview());
    EXPECT_FALSE(enabled(PreviewWindow::btnPrevious));
    click(PreviewWindow::btnNext);
    EXPECT_EQ(item(PreviewWindow::lblPage), "Page 2 of 2");
    EXPECT_FALSE(enabled(PreviewWindow::btnNext));
    EXPECT_TRUE(enabled(PreviewWindow::btnPrevious));
    click(PreviewWindow::btnPrevious);
    EXPECT_EQ(item(PreviewWindow::lblPage), "Page 1 of 2");

    const SIZE at75 = picture();
    EXPECT_EQ(item(PreviewWindow::lblZoom), "75 %");
    click(PreviewWindow::btnZoomIn);
    EXPECT_EQ(item(PreviewWindow::lblZoom), "100 %");
    EXPECT_EQ(picture().cx, std::lround(at75.cx * 4 / 3.0));
    EXPECT_EQ(picture().cy, std::lround(at75.cy * 4 / 3.0));
    for (int i = 0; i < 5; ++i)
        click(PreviewWindow::btnZoomOut);
    EXPECT_EQ(item(PreviewWindow::lblZoom), "25 %");
    EXPECT_FALSE(enabled(PreviewWindow::btnZoomOut));
}

TEST_F(PreviewWindowTest, KeysTurnZoomAndClose) {
    ASSERT_TRUE(openPreview());
    key(VK_NEXT);
    EXPECT_EQ(item(PreviewWindow::lblPage), "Page 2 of 2");
    // The focused button was disabled at the last page: the keys still work.
    key(VK_PRIOR);
    EXPECT_EQ(item(PreviewWindow::lblPage), "Page 1 of 2");
    key(VK_END);
    EXPECT_EQ(item(PreviewWindow::lblPage), "Page 2 of 2");
    key(VK_HOME);
    EXPECT_EQ(item(PreviewWindow::lblPage), "Page 1 of 2");
    key(0, '+');
    EXPECT_EQ(item(PreviewWindow::lblZoom), "100 %");
    key(0, '-');
    key(0, '-');
    EXPECT_EQ(item(PreviewWindow::lblZoom), "50 %");
    const HWND previewWindow = preview->handle();
    key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(previewWindow));
    EXPECT_TRUE(IsWindow(window->handle()));
}

TEST_F(PreviewWindowTest, AMissingFileShowsTheJobsMessageAndNoWindow) {
    SetWindowTextA(control(id::edtFileName), dir.pathOf("gone.txt").c_str());
    EXPECT_FALSE(openPreview());
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_NE(watch.boxes[0].text.find("gone.txt"), std::string::npos) << watch.boxes[0].text;
}

// Save as PDF writes every page into the file the save dialog names, adding the extension. Under CTest
// the PDF and the job's text stay at KORVANE_PREVIEW_PDF, where pdftotext reads them back
// (preview_pdf_text.sh).
TEST_F(PreviewWindowTest, SaveAsPdfWritesEveryPageIntoTheChosenFile) {
    ASSERT_TRUE(openPreview());
    const char* kept = std::getenv("KORVANE_PREVIEW_PDF");
    char full[MAX_PATH] = {};
    if (kept)
        GetFullPathNameA(kept, MAX_PATH, full, nullptr);
    const std::string target = kept ? std::string(full) : dir.pathOf("job.pdf");
    DeleteFileA(target.c_str());
    DeleteFileA((target + ".txt").c_str());
    const std::string typed = target.substr(0, target.size() - 4); // without ".pdf"
    std::string caption;
    watch.respond = [&](HWND shown) {
        if (classOf(shown) != "#32770")
            return;
        watch.respond = nullptr;
        caption = textOf(shown);
        SetDlgItemTextA(shown, 0x047C, typed.c_str()); // the file name box
        PostMessageA(shown, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    click(PreviewWindow::btnSave);
    std::ifstream saved(target, std::ios::binary);
    ASSERT_TRUE(saved) << "no " << target << " (dialog: " << caption << ")";
    const std::string pdf((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    std::size_t pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 2u);
    if (kept)
        std::ofstream(target + ".txt", std::ios::binary) << jobText();
}

TEST_F(PreviewWindowTest, ASaveThatCannotWriteShowsTheErrorBox) {
    ASSERT_TRUE(openPreview());
    const std::string target = dir.pathOf("missing\\folder\\job.pdf");
    preview->saveAsPdf(target);
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_TRUE(watch.boxes[0].hasIcon);
    EXPECT_NE(watch.boxes[0].text.find("job.pdf"), std::string::npos) << watch.boxes[0].text;
    EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace korvane::test
