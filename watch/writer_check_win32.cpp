#include "writer_check.h"

#include <windows.h>

namespace korvane::watch {

// Windows refuses an open that shares nothing while any other program has the file open.
bool hasWriter(const std::filesystem::path& file) {
    const HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION; // otherwise unreadable: the job will say why
    }
    CloseHandle(handle);
    return false;
}

} // namespace korvane::watch
