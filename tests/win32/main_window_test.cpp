#include "printing/spooler_file.h"
#include "ui/main_layout.h"
#include "ui/main_texts.h"
#include "win32/design_scale.h"
#include "win32/main_controls.h"
#include "win32/window_fixture.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

namespace korvane::test {
namespace {

namespace id = win32::main_controls;

class MainWindowTest : public WindowTest {
protected:
    void SetUp() override { openWindow(spooler); }

    // The factor the window scales its design by: its font's line height over 13.
    double scale() const {
        const auto font = reinterpret_cast<HFONT>(SendMessageA(control(id::Label3), WM_GETFONT, 0, 0));
        return win32::lineHeight(font) / double(ui::MainLayout::DesignLineHeight);
    }

    FileSpooler spooler;
};

TEST_F(MainWindowTest, TheWindowHasItsCaptionAndFixedClientSize) {
    EXPECT_EQ(textOf(window->handle()), "Korvane - Print Text Files");
    RECT client;
    GetClientRect(window->handle(), &client);
    EXPECT_EQ(client.right, ui::scaled(515, scale()));
    EXPECT_EQ(client.bottom, ui::scaled(341, scale()));
    const LONG style = GetWindowLongA(window->handle(), GWL_STYLE);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(style & WS_SYSMENU);
}

// Every control but the labels, which size themselves to their text, sits where the layout puts it,
// except that a control starts further right, keeping its right edge, where a label of its column
// would otherwise run into it.
TEST_F(MainWindowTest, ControlsSitAtTheirDesignedPlaces) {
    const ui::MainLayout design = ui::scaled(ui::MainLayout{}, scale());
    const int gap = ui::scaled(ui::MainLayout::LabelGap, scale());
    const auto labelRight = [&](std::initializer_list<int> labels) {
        int right = 0;
        for (const int label : labels)
            right = std::max<int>(right, rectInParent(control(label)).right);
        return right;
    };
    const std::map<int, int> leftmost = {{id::cmbPrinters, labelRight({id::Label3, id::Label1}) + gap},
                                         {id::cmbModes, labelRight({id::Label3, id::Label1}) + gap},
                                         {id::edtPage1, labelRight({id::Label2}) + gap},
                                         {id::edtPage2, labelRight({id::Label2}) + gap},
                                         {id::edtFileName, labelRight({id::Label4}) + gap}};
    for (std::size_t i = 0; i < ui::MainLayout::Controls.size(); ++i) {
        const auto& entry = ui::MainLayout::Controls[i];
        SCOPED_TRACE(entry.name);
        const HWND found = control(id::idOf(entry.name));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(GetDlgCtrlID(found), id::Label3 + int(i));
        const ui::Rect& expected = design.*entry.rect;
        const RECT actual = rectInParent(found);
        EXPECT_EQ(actual.top, expected.top);
        const std::string kind = classOf(found);
        if (kind == "Static") {
            if (GetDlgCtrlID(found) != id::lblPage) {
                EXPECT_EQ(actual.left, expected.left);
            }
            continue;
        }
        const auto column = leftmost.find(GetDlgCtrlID(found));
        EXPECT_EQ(actual.left,
                  column == leftmost.end() ? expected.left : std::max(expected.left, column->second));
        EXPECT_EQ(actual.right, expected.right());
        // A drop-down list takes the height of its font.
        if (kind != "ComboBox") {
            EXPECT_EQ(actual.bottom - actual.top, expected.height);
        }
    }
}

TEST_F(MainWindowTest, EveryLabelKeepsAGapBeforeItsControl) {
    const int gap = ui::scaled(ui::MainLayout::LabelGap, scale());
    const struct {
        int label;
        int control;
    } pairs[] = {{id::Label3, id::cmbPrinters},
                 {id::Label1, id::cmbModes},
                 {id::Label2, id::edtPage1},
                 {id::Label4, id::edtFileName},
                 {id::Label5, id::lblPage}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(textOf(control(pair.label)));
        const RECT label = rectInParent(control(pair.label));
        EXPECT_LE(label.right + gap, rectInParent(control(pair.control)).left);
        // The label shows its whole text.
        const auto font = reinterpret_cast<HFONT>(SendMessageA(control(pair.label), WM_GETFONT, 0, 0));
        EXPECT_GE(label.right - label.left, win32::textExtent(font, textOf(control(pair.label)).c_str()).cx);
    }
}

TEST_F(MainWindowTest, ControlsStartWithTheirCaptionsAndDefaults) {
    const struct {
        int control;
        const char* text;
    } captions[] = {{id::Label3, "Printer:"},    {id::JvLinkLabel2, "<link>About</link>\r\n"},
                    {id::Label1, "Print mode:"}, {id::Label2, "Page lines:"},
                    {id::edtPage1, "66"},        {id::chkFeed, "Feed page: Avto / Manual"},
                    {id::edtPage2, "67"},        {id::chkAnsiOem, "Coding: OEM - DOS / Ansi - Windows"},
                    {id::Label4, "File:"},       {id::edtFileName, ""},
                    {id::Label5, "Page"},        {id::lblPage, "0"},
                    {id::btnPrint, "&Print"},    {id::btnClose, "E&xit"}};
    for (const auto& caption : captions)
        EXPECT_EQ(textOf(control(caption.control)), caption.text);

    const HWND modes = control(id::cmbModes);
    ASSERT_EQ(SendMessageA(modes, CB_GETCOUNT, 0, 0), 4);
    for (int i = 0; i < 4; ++i) {
        char entry[64] = {};
        SendMessageA(modes, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(entry, ui::texts::PrintModes[std::size_t(i)]);
    }
    EXPECT_EQ(SendMessageA(modes, CB_GETCURSEL, 0, 0), 0);
    // The file spooler lists no printers: nothing is selected.
    EXPECT_EQ(SendMessageA(control(id::cmbPrinters), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(control(id::cmbPrinters), CB_GETCURSEL, 0, 0), CB_ERR);

    EXPECT_EQ(SendMessageA(control(id::chkFeed), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(control(id::chkAnsiOem), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(control(id::edtPage2)));
    EXPECT_FALSE(IsWindowEnabled(control(id::edtFileName)));
    EXPECT_TRUE(IsWindowEnabled(control(id::edtPage1)));

    PBRANGE range{};
    SendMessageA(control(id::pb), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(SendMessageA(control(id::pb), PBM_GETPOS, 0, 0), 0);
}

// The print-mode box is narrower than its longest entry; its list drops down wide enough for each, with
// room for the list's borders and the entry's margins.
TEST_F(MainWindowTest, EveryPrintModeShowsWholeInTheList) {
    const HWND modes = control(id::cmbModes);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(modes, WM_GETFONT, 0, 0));
    const int listWidth = int(SendMessageA(modes, CB_GETDROPPEDWIDTH, 0, 0));
    const int margins = 2 * GetSystemMetrics(SM_CXEDGE) + 4;
    for (const char* mode : ui::texts::PrintModes) {
        SCOPED_TRACE(mode);
        EXPECT_GE(listWidth, win32::textExtent(font, mode).cx + margins);
    }
    // The box itself keeps its place.
    EXPECT_EQ(rectInParent(modes).right, ui::scaled(ui::MainLayout{}.cmbModes, scale()).right());
}

// Which columns of a window's middle rows, as last drawn, hold ink: anything darker or more coloured than
// the light button face. Borders and margins are left out.
std::vector<bool> inkColumns(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const HDC screen = GetDC(window);
    std::vector<bool> ink(std::size_t(client.right), false);
    for (int x = 4; x < client.right - 4; ++x) {
        for (int y = 6; y < client.bottom - 6; ++y) {
            const COLORREF pixel = GetPixel(screen, x, y);
            if (std::min({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}) < 160)
                ink[std::size_t(x)] = true;
        }
    }
    ReleaseDC(window, screen);
    return ink;
}

// Print's and Exit's pictures grow with the window and keep a picture button's gap (4 design pixels)
// to their captions.
TEST_F(MainWindowTest, ButtonPicturesScaleAndKeepTheirGapToTheCaption) {
    for (const int button : {id::btnPrint, id::btnClose}) {
        SCOPED_TRACE(textOf(control(button)));
        UpdateWindow(control(button));
        const std::vector<bool> ink = inkColumns(control(button));
        const auto first = std::find(ink.begin(), ink.end(), true);
        const auto last = std::find(ink.rbegin(), ink.rend(), true).base();
        ASSERT_LT(first, last);
        // The widest gap within the ink is the one between the picture and the caption.
        int widestGap = 0;
        for (auto column = first; column != last;) {
            const auto gapEnd = std::find(column, last, true);
            widestGap = std::max<int>(widestGap, int(gapEnd - column));
            column = std::find(gapEnd, last, false);
        }
        EXPECT_GE(widestGap, ui::scaled(4, scale()));
        ICONINFO picture{};
        const auto icon = reinterpret_cast<HICON>(SendMessageA(control(button), BM_GETIMAGE, IMAGE_ICON, 0));
        ASSERT_TRUE(icon && GetIconInfo(icon, &picture));
        BITMAP mask{};
        GetObjectA(picture.hbmMask, sizeof mask, &mask);
        DeleteObject(picture.hbmMask);
        DeleteObject(picture.hbmColor);
        EXPECT_EQ(mask.bmHeight, ui::scaled(16, scale()));
    }
}

// Which columns of a DC's rectangle hold dark ink, from the rectangle's left.
std::vector<bool> darkColumns(HDC dc, const RECT& area) {
    std::vector<bool> ink(std::size_t(std::max<LONG>(area.right - area.left, 0)), false);
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (std::max({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}) < 128)
                ink[std::size_t(x - area.left)] = true;
        }
    return ink;
}

// The ink from the first inked column on.
std::vector<bool> fromFirstInk(const std::vector<bool>& ink) {
    return {std::find(ink.begin(), ink.end(), true), ink.end()};
}

// The chosen print mode shows whole in the box too, which is narrower than "Condensed elite": where the
// plain text would not fit, the box must not show the start of the plain text cut off at its edge.
TEST_F(MainWindowTest, TheChosenPrintModeShowsWholeInTheBox) {
    const HWND modes = control(id::cmbModes);
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(modes, &parts));
    const RECT face{parts.rcItem.left, parts.rcItem.top + 2, parts.rcItem.right, parts.rcItem.bottom - 2};
    const auto font = reinterpret_cast<HFONT>(SendMessageA(modes, WM_GETFONT, 0, 0));
    bool narrowed = false;
    for (int mode = 0; mode < int(ui::texts::PrintModes.size()); ++mode) {
        const char* text = ui::texts::PrintModes[std::size_t(mode)];
        SCOPED_TRACE(text);
        SendMessageA(modes, CB_SETCURSEL, WPARAM(mode), 0);
        RedrawWindow(modes, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const HDC dc = GetDC(modes);
        const std::vector<bool> shown = fromFirstInk(darkColumns(dc, face));
        ReleaseDC(modes, dc);
        ASSERT_FALSE(shown.empty()) << "no text";

        // The plain text, whole, as the list's font draws it.
        const SIZE plain = win32::textExtent(font, text);
        const HDC memory = CreateCompatibleDC(nullptr);
        const HBITMAP canvas = CreateCompatibleBitmap(GetDC(nullptr), plain.cx + 8, plain.cy);
        const HGDIOBJ oldCanvas = SelectObject(memory, canvas);
        const HGDIOBJ oldFont = SelectObject(memory, font);
        const RECT all{0, 0, plain.cx + 8, plain.cy};
        FillRect(memory, &all, GetSysColorBrush(COLOR_WINDOW));
        SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
        SetBkMode(memory, TRANSPARENT);
        TextOutA(memory, 0, 0, text, int(strlen(text)));
        const std::vector<bool> whole = fromFirstInk(darkColumns(memory, all));
        SelectObject(memory, oldFont);
        SelectObject(memory, oldCanvas);
        DeleteObject(canvas);
        DeleteDC(memory);

        const auto lastInk = [](const std::vector<bool>& ink) {
            return std::find(ink.rbegin(), ink.rend(), true).base() - ink.begin();
        };
        const bool fits = lastInk(whole) <= std::ptrdiff_t(shown.size()) - 2;
        if (fits) {
            EXPECT_EQ(std::vector<bool>(shown.begin(), shown.begin() + lastInk(shown)),
                      std::vector<bool>(whole.begin(), whole.begin() + lastInk(whole)));
        } else {
            narrowed = true;
            const std::vector<bool> start(whole.begin(), whole.begin() + lastInk(shown));
            EXPECT_NE(std::vector<bool>(shown.begin(), shown.begin() + lastInk(shown)), start)
                << "the plain text, cut off";
        }
    }
    // The box is narrower than its longest entry; else this test shows nothing.
    EXPECT_TRUE(narrowed);
}

TEST_F(MainWindowTest, CheckBoxesShowTheirCaptionLeftAndNoButtonIsTheDefault) {
    for (const int box : {id::chkFeed, id::chkAnsiOem})
        EXPECT_TRUE(GetWindowLongA(control(box), GWL_STYLE) & BS_LEFTTEXT);
    for (const int button : {id::btnPrint, id::btnClose})
        EXPECT_EQ(GetWindowLongA(control(button), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

TEST_F(MainWindowTest, TabMovesThroughTheSettingsAndButtonsFromThePrinterList) {
    focus(id::cmbPrinters);
    const int order[] = {id::cmbModes, id::edtPage1, id::chkFeed,    id::chkAnsiOem,
                         id::btnPrint, id::btnClose, id::cmbPrinters};
    for (const int next : order) {
        postKey(GetFocus(), VK_TAB);
        pump();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), next);
    }

    // Once automatic feed is off, the manual page length takes its turn after the check box.
    press(id::chkFeed);
    focus(id::chkFeed);
    postKey(GetFocus(), VK_TAB);
    pump();
    EXPECT_EQ(GetFocus(), control(id::edtPage2));
}

TEST_F(MainWindowTest, FeedTogglesTheManualPageLengthAndKeepsItsValue) {
    press(id::chkFeed);
    EXPECT_EQ(SendMessageA(control(id::chkFeed), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(IsWindowEnabled(control(id::edtPage2)));

    // Space on the focused check box is a click as well.
    focus(id::chkFeed);
    postKey(control(id::chkFeed), VK_SPACE, ' ');
    pump();
    EXPECT_EQ(SendMessageA(control(id::chkFeed), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(control(id::edtPage2)));
    EXPECT_EQ(textOf(control(id::edtPage2)), "67");
}

TEST_F(MainWindowTest, AnsiOemChangesOnlyItsOwnTick) {
    press(id::chkAnsiOem);
    EXPECT_EQ(SendMessageA(control(id::chkAnsiOem), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(control(id::chkFeed), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(control(id::edtPage2)));
}

TEST_F(MainWindowTest, AltPPressesPrintAndEscPressesNothing) {
    postKey(GetFocus(), VK_ESCAPE);
    pump();
    EXPECT_TRUE(watch.boxes.empty());
    EXPECT_TRUE(IsWindow(window->handle()));

    // Print with no file: the job's own message.
    const HWND focused = GetFocus();
    PostMessageA(focused, WM_SYSKEYDOWN, 'P', LPARAM(1) << 29);
    PostMessageA(focused, WM_SYSCHAR, 'p', LPARAM(1) << 29);
    pump();
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_EQ(watch.boxes[0].text, "File:  not exist.");
    EXPECT_EQ(watch.boxes[0].caption, "Korvane");
    EXPECT_FALSE(watch.boxes[0].hasIcon);

    // The focus stays where it was, so Enter does not print a second time.
    EXPECT_EQ(GetFocus(), focused);
    postKey(GetFocus(), VK_RETURN, '\r');
    pump();
    EXPECT_EQ(watch.boxes.size(), 1u);
}

TEST_F(MainWindowTest, AltXClosesTheWindow) {
    // The focus the window starts with, set again: a window of a Wine test running beside this one may
    // have taken it, and keys posted to no window reach none.
    focus(id::cmbPrinters);
    ASSERT_EQ(GetFocus(), control(id::cmbPrinters));
    PostMessageA(GetFocus(), WM_SYSKEYDOWN, 'X', LPARAM(1) << 29);
    PostMessageA(GetFocus(), WM_SYSCHAR, 'x', LPARAM(1) << 29);
    pump();
    EXPECT_FALSE(IsWindow(window->handle()));
}

TEST_F(MainWindowTest, EnterPressesTheFocusedButton) {
    focus(id::btnPrint);
    postKey(GetFocus(), VK_RETURN, '\r');
    pump();
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_EQ(watch.boxes[0].text, "File:  not exist.");
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
    press(id::btnClose);
    pump();
    EXPECT_FALSE(IsWindow(window->handle()));
}

TEST_F(MainWindowTest, HelpWithoutAHelpFileDoesNothing) {
    std::vector<HWND> activated;
    watch.respond = [&](HWND shown) { activated.push_back(shown); };
    const RECT button = rectInParent(control(id::btnHelp));
    clickAt(control(id::btnHelp), (button.right - button.left) / 2, (button.bottom - button.top) / 2);
    pump();
    EXPECT_TRUE(activated.empty());
}

TEST_F(MainWindowTest, TheOpenDialogTakesAConfirmedExistingFileAndNothingElse) {
    const std::string chosen = dir.write("chosen.txt", "x\r\n");
    const auto answerWith = [&](const std::string& name, int button) {
        watch.respond = [=, this](HWND shown) {
            if (classOf(shown) != "#32770")
                return;
            watch.respond = nullptr;
            SetDlgItemTextA(shown, 0x047C, name.c_str()); // the file name box
            PostMessageA(shown, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        };
    };
    const RECT button = rectInParent(control(id::btnFile));
    const auto clickBrowse = [&] {
        clickAt(control(id::btnFile), (button.right - button.left) / 2, (button.bottom - button.top) / 2);
        pump();
    };

    answerWith(chosen, IDCANCEL);
    clickBrowse();
    EXPECT_EQ(textOf(control(id::edtFileName)), "");

    answerWith(chosen, IDOK);
    clickBrowse();
    EXPECT_EQ(textOf(control(id::edtFileName)), chosen);
}

class StartUpTest : public WindowTest {
protected:
    FileSpooler spooler;
};

// Alt+F4 as the keyboard sends it: to the control with the focus, with Alt held.
using ClosingTest = StartUpTest;

TEST_F(ClosingTest, AltF4ClosesTheWindowFromEveryControl) {
    for (const int focused : {id::cmbPrinters, id::cmbModes, id::edtPage1, id::chkFeed, id::btnPrint}) {
        SCOPED_TRACE(focused);
        openWindow(spooler);
        focus(focused);
        ASSERT_EQ(GetFocus(), control(focused));
        PostMessageA(GetFocus(), WM_SYSKEYDOWN, VK_F4, LPARAM(1) << 29);
        pump();
        EXPECT_FALSE(IsWindow(window->handle()));
    }
}

TEST_F(StartUpTest, TheFirstArgumentBecomesTheFileWhenItIsAnExistingFile) {
    const std::string file = dir.write("first.txt", "x\r\n");
    openWindow(spooler, {file, dir.write("second.txt", "y\r\n")});
    EXPECT_EQ(textOf(control(id::edtFileName)), file);
    EXPECT_EQ(GetFocus(), control(id::cmbPrinters));
}

TEST_F(StartUpTest, AFolderOrAMissingFileAsArgumentIsIgnoredSilently) {
    for (const std::string& argument :
         {dir.path().string(), dir.pathOf("missing.txt"), dir.pathOf("*.txt")}) {
        SCOPED_TRACE(argument);
        openWindow(spooler, {argument});
        EXPECT_EQ(textOf(control(id::edtFileName)), "");
        EXPECT_TRUE(watch.boxes.empty());
    }
}

} // namespace
} // namespace korvane::test
