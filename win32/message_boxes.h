#pragma once

#include <exception>
#include <string>
#include <windows.h>

namespace korvane::win32 {

// A plain message box captioned "Korvane" with OK, modal to the whole program.
void showMessage(const std::string& text);

// The default error box: the error's message with the full-stop rule, the error icon and OK.
void showErrorBox(std::exception_ptr error);
// The default error box with its text made already.
void showErrorText(const std::string& text);

// Runs handler, showing any error it raises in the default error box: no exception may leave a
// window procedure.
template <typename Handler> void runTrapped(Handler&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        showErrorBox(std::current_exception());
    }
}

} // namespace korvane::win32
