#pragma once

#include "printing/spooler.h"
#include "support/preferences_location.h"
#include "support/temp_dir.h"
#include "win32/uMain.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace korvane::test {

// A message box as it showed.
struct ShownBox {
    std::string caption;
    std::string text;
    bool hasIcon = false;
    HWND owner = nullptr;
};

std::string textOf(HWND window);
std::string classOf(HWND window);
// A window's rectangle within its parent's client area.
RECT rectInParent(HWND window);

// How many pixels of a window, as last drawn, are dark (text, arrows, frame shadows). Under Wine the
// window's DC reads what was drawn there, whatever covers it on the screen.
int darkPixelsOf(HWND window);

// Clicks with the mouse at a point of a window's client area: button down, then up.
void clickAt(HWND window, int x, int y);
// Posts a key press (down, character, up) as the keyboard would, to the window with the focus.
void postKey(HWND window, WPARAM virtualKey, char character = 0);

// An item of a menu as it showed: its text, + when ticked, - when disabled; separators left out.
std::vector<std::string> itemsOf(HMENU menu);

// Calls act with the popup menu (window and menu) once one shows, from inside the menu's own loop; act
// chooses an item or closes the menu (EndMenu). Returns at once; nullptr stops watching.
void whenMenuShows(std::function<void(HWND popup, HMENU menu)> act);

// Answers each top-level window that becomes active while a test runs (message boxes, the About
// box, the calculator, the open dialog), from inside the modal loop that shows it, once that loop
// runs: the window is then complete.
class ActivationWatch {
public:
    ActivationWatch();
    ~ActivationWatch();
    ActivationWatch(const ActivationWatch&) = delete;
    ActivationWatch& operator=(const ActivationWatch&) = delete;

    // Called for each activated window other than the main one; by default message boxes are
    // recorded and closed with OK, and anything else is left alone.
    std::function<void(HWND)> respond;
    std::vector<ShownBox> boxes;
    HWND mainWindow = nullptr;

    // Records a message box and presses its OK button.
    void answerMessageBox(HWND box);

private:
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK answerPending(HWND, UINT, UINT_PTR timer, DWORD);
    HHOOK hook_ = nullptr;
    std::vector<HWND> pending_;
    std::vector<HWND> answered_; // a window may be activated again; it is answered once
};

// The main window over a given spooler, shown, with a folder for files and a watch on boxes.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the window over spooler, with a printer preferences store of the test's own (preferences);
    // FormCreate runs with the given arguments.
    void openWindow(Spooler& spooler, const std::vector<std::string>& arguments = {});
    HWND control(int id) const { return GetDlgItem(window->handle(), id); }
    // Handles every waiting message, as the main loop would.
    void pump();
    // Clicks a push button or check box as the user would (BM_CLICK).
    void press(int id);
    // Makes the window the active one with the keyboard focus on a control.
    void focus(int id);

    TempDir dir;
    PreferencesLocation preferences;
    ActivationWatch watch;
    std::unique_ptr<TfmMain> window;
    std::vector<std::string> openedLinks;
};

} // namespace korvane::test
