#include "printing/spooler_file.h"
#include "ui/about_box.h"
#include "ui/about_texts.h"
#include "win32/main_controls.h"
#include "win32/uAbout.h"
#include "win32/window_fixture.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

namespace id = win32::main_controls;

// What the About box showed while it was open.
struct SeenBox {
    HWND window = nullptr;
    std::string caption;
    std::string versionLine;
    std::wstring rightsLine;
    RECT rights{};
    RECT version{};
    std::string links[3];
    bool ownerEnabled = true;
};

std::wstring wideTextOf(HWND window) {
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

class AboutBoxTest : public WindowTest {
protected:
    void SetUp() override { openWindow(spooler); }

    // Clicks the main window's About link; then acts on the box from inside its modal loop.
    void openAbout(std::function<void(HWND box)> act) {
        watch.respond = [this, act](HWND shown) {
            if (classOf(shown) != TfmAbout::ClassName)
                return;
            watch.respond = nullptr;
            seen.window = shown;
            seen.caption = textOf(shown);
            seen.versionLine = textOf(GetDlgItem(shown, TfmAbout::Label3));
            seen.rightsLine = wideTextOf(GetDlgItem(shown, TfmAbout::Label5));
            seen.version = rectInParent(GetDlgItem(shown, TfmAbout::Label3));
            seen.rights = rectInParent(GetDlgItem(shown, TfmAbout::Label5));
            for (int i = 0; i < 3; ++i)
                seen.links[i] = textOf(GetDlgItem(shown, TfmAbout::JvLinkLabel2 + i));
            seen.ownerEnabled = IsWindowEnabled(window->handle());
            act(shown);
        };
        // The word About sits at the link label's top left corner.
        clickAt(control(id::JvLinkLabel2), 3, 4);
        pump();
    }

    // A point on the link (the second line) of one of the box's link labels.
    static POINT onLink(HWND label) {
        RECT client;
        GetClientRect(label, &client);
        return {3, client.bottom * 3 / 4};
    }

    FileSpooler spooler;
    SeenBox seen;
};

TEST_F(AboutBoxTest, OpensModallyWithItsTextsAndClosesWithOk) {
    openAbout([](HWND box) { PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); });

    ASSERT_NE(seen.window, nullptr);
    EXPECT_EQ(seen.caption, "About Korvane");
    EXPECT_EQ(seen.versionLine, std::string("Version ") + ui::about_texts::Version);
    EXPECT_EQ(seen.rightsLine, L"\u00A9 2026 The Korvane developers");
    EXPECT_FALSE(seen.ownerEnabled);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(seen.links[i], ui::linkCaption(ui::AboutLinks[std::size_t(i)]));
    EXPECT_EQ(seen.links[1].find("For Technical Support on contact: \r\n<link>mailto:"), 0u);

    // The rights line sits under the version line, both right-aligned to their own edges.
    EXPECT_GT(seen.rights.top, seen.version.top);
    EXPECT_GT(seen.rights.right, seen.version.right);

    // Closed and destroyed; the main window takes input again.
    EXPECT_FALSE(IsWindow(seen.window));
    EXPECT_TRUE(IsWindowEnabled(window->handle()));
    EXPECT_TRUE(IsWindow(window->handle()));
}

TEST_F(AboutBoxTest, ALinkOpensItsTextAndTheBoxStaysOpen) {
    openAbout([this](HWND box) {
        const HWND support = GetDlgItem(box, TfmAbout::JvLinkLabel3);
        const POINT point = onLink(support);
        for (int click = 0; click < 2; ++click) {
            PostMessageA(support, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
            PostMessageA(support, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        }
        // Runs once the clicks have been handled.
        SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            const HWND open = FindWindowA(TfmAbout::ClassName, nullptr);
            if (open)
                PostMessageA(GetDlgItem(open, IDOK), BM_CLICK, 0, 0);
        });
    });
    EXPECT_EQ(openedLinks, (std::vector<std::string>{ui::about_texts::Support, ui::about_texts::Support}));
    EXPECT_FALSE(IsWindow(seen.window));
}

TEST_F(AboutBoxTest, EscClosesNothingAndEnterPressesOk) {
    bool openAfterEsc = false;
    static bool* openAfterEscFlag;
    openAfterEscFlag = &openAfterEsc;
    openAbout([](HWND box) {
        postKey(GetDlgItem(box, IDOK), VK_ESCAPE);
        SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            const HWND open = FindWindowA(TfmAbout::ClassName, nullptr);
            *openAfterEscFlag = open != nullptr;
            if (open)
                postKey(GetFocus(), VK_RETURN, '\r');
        });
    });
    EXPECT_TRUE(openAfterEsc);
    EXPECT_FALSE(IsWindow(seen.window));
}

TEST_F(AboutBoxTest, TheTitleBarsCloseClosesTheBoxAndASecondShowingIsFresh) {
    openAbout([](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); });
    const HWND first = seen.window;
    EXPECT_FALSE(IsWindow(first));

    openAbout([](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); });
    EXPECT_NE(seen.window, nullptr);
    EXPECT_FALSE(IsWindow(seen.window));
    EXPECT_TRUE(IsWindowEnabled(window->handle()));
}

} // namespace
} // namespace korvane::test
