#include "win32/message_boxes.h"

#include "ui/error_text.h"
#include "ui/main_texts.h"

namespace korvane::win32 {
namespace {

void showBox(const std::string& text, UINT icon) noexcept {
    // Owned by the active window; task-modal disables every other window of the program meanwhile.
    MessageBoxA(GetActiveWindow(), text.c_str(), ui::texts::ApplicationTitle, MB_OK | MB_TASKMODAL | icon);
}

} // namespace

void showMessage(const std::string& text) {
    showBox(text, 0);
}

void showErrorText(const std::string& text) {
    showBox(text, MB_ICONERROR);
}

void showErrorBox(std::exception_ptr error) {
    try {
        showErrorText(ui::errorBoxText(error));
    } catch (...) {
        // Not even the text could be made: the box without it still tells that something failed.
        showBox("", MB_ICONERROR);
    }
}

} // namespace korvane::win32
