#include "win32/window_fixture.h"

#include "win32/message_pump.h"

#include <algorithm>
#include <utility>

namespace korvane::test {
namespace {

ActivationWatch* activeWatch = nullptr;

std::function<void(HWND, HMENU)> menuAction;
UINT_PTR menuTimer = 0;
int menuLooks = 0;

void CALLBACK lookForMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND popup = FindWindowA("#32768", nullptr);
    const bool shown = popup && IsWindowVisible(popup);
    if (!shown && ++menuLooks < 200)
        return;
    KillTimer(nullptr, timer);
    menuTimer = 0;
    const auto act = std::exchange(menuAction, nullptr);
    if (shown && act)
        act(popup, reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)));
}

} // namespace

std::string textOf(HWND window) {
    std::string text(std::size_t(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(window, text.data(), int(text.size()))));
    return text;
}

std::string classOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT rectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int darkPixelsOf(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const HDC screen = GetDC(window);
    const HDC copy = CreateCompatibleDC(screen);
    const HBITMAP picture = CreateCompatibleBitmap(screen, client.right, client.bottom);
    const HGDIOBJ previous = SelectObject(copy, picture);
    BitBlt(copy, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    int dark = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const COLORREF pixel = GetPixel(copy, x, y);
            if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 64)
                ++dark;
        }
    }
    SelectObject(copy, previous);
    DeleteObject(picture);
    DeleteDC(copy);
    ReleaseDC(window, screen);
    return dark;
}

void clickAt(HWND window, int x, int y) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void postKey(HWND window, WPARAM virtualKey, char character) {
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1);
    if (character)
        PostMessageA(window, WM_CHAR, WPARAM(static_cast<unsigned char>(character)), 1);
    PostMessageA(window, WM_KEYUP, virtualKey, LPARAM(0xC0000001));
}

std::vector<std::string> itemsOf(HMENU menu) {
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, UINT(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            continue;
        items.push_back(std::string(text) + (info.fState & MFS_CHECKED ? "+" : "") +
                        (info.fState & MFS_DISABLED ? "-" : ""));
    }
    return items;
}

void whenMenuShows(std::function<void(HWND popup, HMENU menu)> act) {
    if (menuTimer)
        KillTimer(nullptr, std::exchange(menuTimer, 0));
    menuAction = std::move(act);
    menuLooks = 0;
    if (menuAction)
        menuTimer = SetTimer(nullptr, 0, 10, lookForMenu);
}

ActivationWatch::ActivationWatch() {
    activeWatch = this;
    hook_ = SetWindowsHookExA(WH_CBT, hook, nullptr, GetCurrentThreadId());
    respond = [this](HWND window) {
        if (classOf(window) == "#32770")
            answerMessageBox(window);
    };
}

ActivationWatch::~ActivationWatch() {
    UnhookWindowsHookEx(hook_);
    activeWatch = nullptr;
}

void ActivationWatch::answerMessageBox(HWND box) {
    ShownBox shown{textOf(box), "", false, GetWindow(box, GW_OWNER)};
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The box is not on the screen yet: its own visibility counts.
        if (classOf(child) != "Static" || !(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            shown.hasIcon = shown.hasIcon || SendMessageA(child, STM_GETICON, 0, 0) != 0;
        else
            shown.text += textOf(child);
    }
    boxes.push_back(shown);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

LRESULT CALLBACK ActivationWatch::hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && activeWatch) {
        const auto window = reinterpret_cast<HWND>(wParam);
        auto& answered = activeWatch->answered_;
        if (window != activeWatch->mainWindow &&
            std::find(answered.begin(), answered.end(), window) == answered.end()) {
            answered.push_back(window);
            activeWatch->pending_.push_back(window);
            // Fires once the messages already waiting have been handled, inside the window's loop.
            SetTimer(nullptr, 0, 0, answerPending);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK ActivationWatch::answerPending(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (!activeWatch)
        return;
    const std::vector<HWND> windows = std::exchange(activeWatch->pending_, {});
    for (const HWND window : windows) {
        // A copy: a response may replace itself.
        const auto respond = activeWatch->respond;
        if (IsWindow(window) && respond)
            respond(window);
    }
}

void WindowTest::SetUp() {}

void WindowTest::TearDown() {
    whenMenuShows(nullptr);
    window.reset();
    pump();
    // The main window's end asks the loop to quit; that request is not for the next test.
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void WindowTest::openWindow(Spooler& spooler, const std::vector<std::string>& arguments) {
    window = std::make_unique<TfmMain>(
        spooler,
        [this](const std::string& link) {
            openedLinks.push_back(link);
            return true;
        },
        PrinterPreferencesStore(preferences.path()));
    watch.mainWindow = window->handle();
    window->FormCreate(dir.pathOf("korvane.exe"), arguments);
    window->show();
    pump();
}

void WindowTest::pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        win32::dispatchMessage(message);
    }
}

void WindowTest::focus(int id) {
    SetForegroundWindow(window->handle());
    SetActiveWindow(window->handle());
    SetFocus(control(id));
}

void WindowTest::press(int id) {
    SendMessageA(control(id), BM_CLICK, 0, 0);
}

} // namespace korvane::test
