#include "win32/html_help_win32.h"

#include <memory>
#include <type_traits>
#include <windows.h>

namespace html_help_win32 {
namespace {

// The commands of HtmlHelpA that the program uses.
constexpr UINT HhDisplayTopic = 0x0000;
constexpr UINT HhCloseAll = 0x0012;
constexpr UINT HhInitialize = 0x001C;

using HtmlHelpFunction = HWND(WINAPI*)(HWND owner, LPCSTR file, UINT command, DWORD_PTR data);

struct LibraryDeleter {
    void operator()(HMODULE library) const { FreeLibrary(library); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryDeleter>;

class HtmlHelpLibrary {
public:
    HtmlHelpLibrary() : library_(LoadLibraryA("hhctrl.ocx")) {
        if (library_)
            htmlHelp_ = reinterpret_cast<HtmlHelpFunction>(
                reinterpret_cast<void (*)()>(GetProcAddress(library_.get(), "HtmlHelpA")));
        if (htmlHelp_) {
            DWORD_PTR cookie = 0;
            htmlHelp_(nullptr, nullptr, HhInitialize, reinterpret_cast<DWORD_PTR>(&cookie));
        }
    }

    bool call(LPCSTR file, UINT command) {
        if (!htmlHelp_)
            return false;
        htmlHelp_(nullptr, file, command, 0);
        return true;
    }

private:
    Library library_;
    HtmlHelpFunction htmlHelp_ = nullptr;
};

// Loaded on the first help call and kept for the rest of the run.
std::unique_ptr<HtmlHelpLibrary>& library() {
    static std::unique_ptr<HtmlHelpLibrary> loaded;
    return loaded;
}

} // namespace

bool displayTopic(const std::string& helpFile) {
    if (!library())
        library() = std::make_unique<HtmlHelpLibrary>();
    return library()->call(helpFile.c_str(), HhDisplayTopic);
}

void closeAll() {
    // Without a help call in this run there is nothing to close, and no reason to load the library.
    if (library())
        library()->call(nullptr, HhCloseAll);
}

} // namespace html_help_win32
