#include "win32/html_help_win32.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <windows.h>

namespace {

constexpr char GuideTitle[] = "Korvane User's Guide";
// The tree-view control that shows the contents, and its message that counts the entries.
constexpr char TreeViewClass[] = "SysTreeView32";
constexpr UINT TreeViewGetCount = 0x1100 + 5;

// A POSIX path as Wine sees it: its root is drive Z:.
std::string windowsPath(std::string path) {
    if (!path.empty() && path.front() == '/')
        path = "Z:" + path;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

// Lets the viewer run until the condition holds or the time is up; the viewer lives on this thread.
template <class Condition> bool pumpUntil(Condition condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(20);
    }
    return true;
}

HWND viewerWindow() {
    HWND window = FindWindowA(nullptr, GuideTitle);
    DWORD process = 0;
    if (window)
        GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId() ? window : nullptr;
}

struct TreeSearch {
    HWND found = nullptr;
};

BOOL CALLBACK findTree(HWND window, LPARAM data) {
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) == TreeViewClass) {
        reinterpret_cast<TreeSearch*>(data)->found = window;
        return FALSE;
    }
    return TRUE;
}

int contentsEntries() {
    std::ifstream file(KORVANE_GUIDE_CONTENTS);
    std::stringstream text;
    text << file.rdbuf();
    const std::string contents = text.str();
    int count = 0;
    for (std::size_t at = 0; (at = contents.find("<OBJECT", at)) != std::string::npos; ++at)
        ++count;
    return count;
}

TEST(HtmlHelpTest, OpensTheCompiledGuideInAViewerWindowAndClosesIt) {
    ASSERT_TRUE(html_help_win32::displayTopic(windowsPath(KORVANE_CHM))) << "hhctrl.ocx could not be loaded";

    ASSERT_TRUE(pumpUntil([] { return viewerWindow() != nullptr; }, std::chrono::seconds(60)))
        << "no window titled \"" << GuideTitle << "\" appeared";
    const HWND viewer = viewerWindow();
    EXPECT_TRUE(IsWindowVisible(viewer));

    // The contents pane lists the guide's contents, read from the compiled file.
    TreeSearch search;
    EnumChildWindows(viewer, findTree, reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.found, nullptr) << "the viewer shows no contents";
    const int expected = contentsEntries();
    ASSERT_GT(expected, 1);
    EXPECT_TRUE(pumpUntil([&] { return int(SendMessageA(search.found, TreeViewGetCount, 0, 0)) == expected; },
                          std::chrono::seconds(10)))
        << "contents entries: " << SendMessageA(search.found, TreeViewGetCount, 0, 0) << ", expected "
        << expected;

    html_help_win32::closeAll();
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(viewer); }, std::chrono::seconds(10)))
        << "the viewer stayed open after closing all help windows";
}

} // namespace
