#include "support/recording_job.h"
#include "win32/main_controls.h"
#include "win32/offset_dialog.h"
#include "win32/window_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

namespace korvane::test {
namespace {

namespace id = win32::main_controls;
using Items = std::vector<std::string>;

const Items InitialItems = {"Print as &ESC/P bytes+", "Print as &pages", "Pre&view...", "Print &offset..."};

class PrinterMenuTest : public WindowTest {
protected:
    void SetUp() override {
        spooler.names = {"Epson LX-300", "Star NX"};
        openWindow(spooler);
    }

    // Opens the list's menu with a right click and hands it to act, which closes it when it chooses
    // nothing. Fails when no menu showed.
    void rightClick(const std::function<void(HWND, HMENU)>& act) {
        bool shown = false;
        whenMenuShows([&](HWND popup, HMENU menu) {
            shown = true;
            act(popup, menu);
        });
        const HWND printers = control(id::cmbPrinters);
        SendMessageA(printers, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        SendMessageA(printers, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        pump();
        EXPECT_TRUE(shown) << "no menu";
    }

    Items menuItems() {
        Items items;
        rightClick([&](HWND, HMENU menu) {
            items = itemsOf(menu);
            EndMenu();
        });
        return items;
    }

    // Chooses an item by its underlined letter, as the keyboard does.
    void choose(char letter) {
        rightClick([=](HWND popup, HMENU) { PostMessageA(popup, WM_CHAR, WPARAM(letter), 1); });
    }

    void selectPrinter(int index) { SendMessageA(control(id::cmbPrinters), CB_SETCURSEL, WPARAM(index), 0); }

    // The printer's value as the registry holds it.
    std::string registryValue(const std::string& printer) {
        char value[256] = {};
        DWORD size = sizeof value;
        const LSTATUS status = RegGetValueA(HKEY_CURRENT_USER, (preferences.path() + "\\Printers").c_str(),
                                            printer.c_str(), RRF_RT_REG_SZ, nullptr, value, &size);
        return status == ERROR_SUCCESS ? value : "(none)";
    }

    EventLog log;
    RecordingSpooler spooler{log};
};

TEST_F(PrinterMenuTest, RightClickOnThePrinterListShowsTheItemsTickedAsRemembered) {
    PrinterPreferencesStore(preferences.path()).save("Star NX", {PrintAs::Pages, 0, 0});
    Items items;
    bool radio = false;
    rightClick([&](HWND, HMENU menu) {
        items = itemsOf(menu);
        MENUITEMINFOA first{};
        first.cbSize = sizeof first;
        first.fMask = MIIM_FTYPE;
        GetMenuItemInfoA(menu, 0, TRUE, &first);
        radio = (first.fType & MFT_RADIOCHECK) != 0;
        EndMenu();
    });
    EXPECT_EQ(items, InitialItems);
    EXPECT_TRUE(radio) << "the choice is not ticked as one of a group";

    selectPrinter(1);
    EXPECT_EQ(menuItems(),
              (Items{"Print as &ESC/P bytes", "Print as &pages+", "Pre&view...", "Print &offset..."}));
}

TEST_F(PrinterMenuTest, TheChoiceIsRememberedInTheRegistryPerPrinter) {
    selectPrinter(1);
    choose('p');
    EXPECT_EQ(registryValue("Star NX"), "pages,0,0");
    EXPECT_EQ(registryValue("Epson LX-300"), "(none)");
    EXPECT_EQ(menuItems()[1], "Print as &pages+");

    // A window opened afresh shows what was remembered.
    openWindow(spooler);
    selectPrinter(1);
    EXPECT_EQ(menuItems()[1], "Print as &pages+");
    choose('e');
    EXPECT_EQ(registryValue("Star NX"), "escp,0,0");
    EXPECT_EQ(menuItems()[0], "Print as &ESC/P bytes+");
}

// This window has no page spooler: Print refuses pages rather than send bytes the printer cannot read.
TEST_F(PrinterMenuTest, PrintRefusesPagesWhereNoneCanBePrinted) {
    choose('p');
    SetWindowTextA(control(id::edtFileName), dir.write("a.txt", "a\r\n").c_str());
    press(id::btnPrint);
    pump();
    ASSERT_EQ(watch.boxes.size(), 1u);
    EXPECT_NE(watch.boxes[0].text.find("cannot print pages"), std::string::npos) << watch.boxes[0].text;
    EXPECT_TRUE(watch.boxes[0].hasIcon);
    EXPECT_TRUE(log.empty());
}

TEST_F(PrinterMenuTest, WithoutAPrinterOnlyThePreviewCanBeChosen) {
    RecordingSpooler none(log);
    openWindow(none);
    EXPECT_EQ(menuItems(),
              (Items{"Print as &ESC/P bytes+-", "Print as &pages-", "Pre&view...", "Print &offset...-"}));
}

// The menu key and Shift+F10 on the list, each followed by the context menu request the system makes of
// the key, open the menu once.
TEST_F(PrinterMenuTest, TheKeyboardOpensTheSameMenuOnce) {
    const struct {
        const char* name;
        UINT message;
        WPARAM key;
        bool shift;
    } keys[] = {{"menu key", WM_KEYDOWN, VK_APPS, false}, {"Shift+F10", WM_SYSKEYDOWN, VK_F10, true}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        focus(id::cmbPrinters);
        int menus = 0;
        Items items;
        const auto count = [&](HWND, HMENU menu) {
            ++menus;
            items = itemsOf(menu);
            EndMenu();
        };
        whenMenuShows(count);
        BYTE state[256] = {};
        GetKeyboardState(state);
        BYTE held[256];
        std::copy(std::begin(state), std::end(state), held);
        held[VK_SHIFT] = key.shift ? 0x80 : 0;
        SetKeyboardState(held);
        PostMessageA(GetFocus(), key.message, key.key, 1);
        pump();
        SetKeyboardState(state);
        whenMenuShows(count);
        PostMessageA(GetFocus(), WM_CONTEXTMENU, WPARAM(GetFocus()), -1);
        pump();
        EXPECT_EQ(menus, 1);
        EXPECT_EQ(items, InitialItems);
    }
}

TEST_F(PrinterMenuTest, F10AloneAndOtherKeysStayWithTheList) {
    focus(id::cmbPrinters);
    bool shown = false;
    whenMenuShows([&](HWND, HMENU) {
        shown = true;
        EndMenu();
    });
    postKey(GetFocus(), VK_DOWN);
    // Its release would start the menu bar's keyboard mode, which is the system's.
    PostMessageA(GetFocus(), WM_SYSKEYDOWN, VK_F10, 1);
    pump();
    EXPECT_EQ(SendMessageA(control(id::cmbPrinters), CB_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(shown);
}

TEST_F(PrinterMenuTest, TheSystemMenuOffersTheSameItemsAndChoosesThem) {
    selectPrinter(1);
    Items items;
    bool shown = false;
    whenMenuShows([&](HWND popup, HMENU menu) {
        shown = true;
        items = itemsOf(menu);
        PostMessageA(popup, WM_CHAR, 'p', 1);
    });
    // Alt+Space.
    SendMessageA(window->handle(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
    pump();
    ASSERT_TRUE(shown);
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(Items(items.end() - 4, items.end()), InitialItems);
    EXPECT_EQ(registryValue("Star NX"), "pages,0,0");

    // Its ticks follow the choice.
    whenMenuShows([&](HWND, HMENU menu) {
        items = itemsOf(menu);
        EndMenu();
    });
    SendMessageA(window->handle(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
    pump();
    EXPECT_EQ(Items(items.end() - 4, items.end()),
              (Items{"Print as &ESC/P bytes", "Print as &pages+", "Pre&view...", "Print &offset..."}));
}

// The user's decimal separator, which the offset box shows and takes.
std::string decimal() {
    char separator[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    return separator;
}

TEST_F(PrinterMenuTest, TheOffsetBoxShowsAndKeepsThePrintersOffset) {
    PrinterPreferencesStore(preferences.path()).save("Epson LX-300", {PrintAs::Pages, 1.5, 0});
    std::string shownX, shownY;
    watch.respond = [&](HWND shown) {
        ASSERT_EQ(classOf(shown), "TfmOffset");
        EXPECT_EQ(textOf(shown), "Print offset");
        shownX = textOf(GetDlgItem(shown, win32::offset_dialog::edtOffsetX));
        shownY = textOf(GetDlgItem(shown, win32::offset_dialog::edtOffsetY));
        SetDlgItemTextA(shown, win32::offset_dialog::edtOffsetX, ("-2" + decimal() + "5").c_str());
        SetDlgItemTextA(shown, win32::offset_dialog::edtOffsetY, "4");
        // Enter in a field is OK.
        postKey(GetDlgItem(shown, win32::offset_dialog::edtOffsetY), VK_RETURN);
    };
    choose('o');
    EXPECT_EQ(shownX, "1" + decimal() + "5");
    EXPECT_EQ(shownY, "0");
    EXPECT_EQ(registryValue("Epson LX-300"), "pages,-2.5,4");
    EXPECT_TRUE(IsWindowEnabled(window->handle()));
}

TEST_F(PrinterMenuTest, TheOffsetBoxRefusesWhatIsNoOffsetAndCancelKeepsTheOldOne) {
    PrinterPreferencesStore(preferences.path()).save("Epson LX-300", {PrintAs::EscpBytes, 3, 0});
    for (const std::string& typed :
         {std::string("abc"), std::string("1001"), "2" + decimal() + "25", std::string()}) {
        SCOPED_TRACE(typed);
        watch.boxes.clear();
        HWND box = nullptr;
        bool stayedOpen = false;
        watch.respond = [&](HWND shown) {
            if (classOf(shown) == "TfmOffset") {
                box = shown;
                SetDlgItemTextA(shown, win32::offset_dialog::edtOffsetX, typed.c_str());
                PostMessageA(shown, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            } else {
                watch.answerMessageBox(shown);
                stayedOpen = IsWindow(box) && IsWindowVisible(box);
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
        };
        choose('o');
        ASSERT_EQ(watch.boxes.size(), 1u);
        EXPECT_EQ(watch.boxes[0].text,
                  "Enter the offset in millimetres, with at most one decimal, between -1000 and 1000");
        EXPECT_TRUE(stayedOpen);
        EXPECT_FALSE(IsWindow(box));
        EXPECT_EQ(registryValue("Epson LX-300"), "escp,3,0");
    }
}

} // namespace
} // namespace korvane::test
