#include "printing/in_out_error.h"
#include "printing/input_file.h"
#include "printing/win32_error.h"

#include <algorithm>
#include <limits>
#include <windows.h>

namespace korvane {

namespace {

[[noreturn]] void throwLastError() {
    const DWORD error = GetLastError();
    throw EInOutError(static_cast<std::int32_t>(error), win32ErrorText(error));
}

// A file opened with CreateFileA; others may read it but not write or delete it while it is open.
class Win32InputFile final : public InputFile {
public:
    explicit Win32InputFile(HANDLE handle) : handle_(handle) {}
    ~Win32InputFile() override {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    Win32InputFile(const Win32InputFile&) = delete;
    Win32InputFile& operator=(const Win32InputFile&) = delete;

    std::size_t read(char* buffer, std::size_t size) override {
        DWORD delivered = 0;
        const auto wanted =
            static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
        if (!ReadFile(handle_, buffer, wanted, &delivered, nullptr)) {
            // A pipe whose writer has gone has simply ended.
            if (GetLastError() == ERROR_BROKEN_PIPE) {
                return 0;
            }
            throwLastError();
        }
        return delivered;
    }

    std::uint64_t size() override {
        DWORD high = 0;
        SetLastError(NO_ERROR); // a size whose low half is all ones is no failure
        const DWORD low = GetFileSize(handle_, &high);
        if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
            throwLastError();
        }
        return (static_cast<std::uint64_t>(high) << 32) | low;
    }

    void close() override {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle)) {
            throwLastError();
        }
    }

private:
    HANDLE handle_;
};

} // namespace

std::unique_ptr<InputFile> openInputFile(const std::string& fileName) {
    const HANDLE handle = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throwLastError();
    }
    return std::make_unique<Win32InputFile>(handle);
}

bool IsExistingFile(const std::string& fileName) {
    // The 8-bit calls take full paths below MAX_PATH bytes; some systems (newer Windows with long paths
    // enabled, Wine) take longer ones, but a name that Windows refuses must not count as a file.
    const DWORD fullPathSize = GetFullPathNameA(fileName.c_str(), 0, nullptr, nullptr);
    if (fullPathSize == 0 || fullPathSize > MAX_PATH) {
        return false;
    }
    const DWORD attributes = GetFileAttributesA(fileName.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace korvane
