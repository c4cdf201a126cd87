#include "printing/win32_error.h"

#include <memory>
#include <windows.h>

namespace korvane {

std::string win32ErrorText(std::uint32_t errorCode) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, errorCode, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    const std::unique_ptr<char, decltype(&LocalFree)> owner(text, &LocalFree);
    std::string message(text != nullptr ? text : "", length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    const std::string code = "error " + std::to_string(errorCode);
    return message.empty() ? code : message + " (" + code + ")";
}

} // namespace korvane
