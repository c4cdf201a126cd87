#include "printing/spool_file.h"
#include "printing/spooler.h"
#include "printing/win32_error.h"

#include <algorithm>
#include <filesystem>
#include <windows.h>

namespace korvane {
namespace {

[[noreturn]] void fail() {
    throw SpoolerError(win32ErrorText(GetLastError()));
}

class Handle {
public:
    Handle() = default;
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return value_; }
    bool valid() const { return value_ != INVALID_HANDLE_VALUE; }
    // owned: false for handles that belong to the process, such as standard output.
    void reset(HANDLE value = INVALID_HANDLE_VALUE, bool owned = true) {
        if (valid() && owned_) {
            CloseHandle(value_);
        }
        value_ = value;
        owned_ = owned;
    }

private:
    HANDLE value_ = INVALID_HANDLE_VALUE;
    bool owned_ = true;
};

void writeAll(HANDLE handle, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr)) {
            fail();
        }
        data += written;
        size -= written;
    }
}

// A file or folder path's folder, "." for a bare name.
std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The job's bytes collect in a spool file. A disk file (or a name not yet taken) gets the spool file
// moved over it at the end; standard output and devices (LPT1, COM1, pipes) get its bytes copied.
class Win32SpoolFile final : public SpoolFile {
public:
    explicit Win32SpoolFile(const std::string& name) { open(name); }

    ~Win32SpoolFile() override { discardSpool(); }
    Win32SpoolFile(const Win32SpoolFile&) = delete;
    Win32SpoolFile& operator=(const Win32SpoolFile&) = delete;

    void write(std::string_view bytes) override { writeAll(spool.get(), bytes.data(), bytes.size()); }

    void deliver() override {
        if (!spoolPath.empty()) {
            spool.reset();
            if (!MoveFileExA(spoolPath.c_str(), path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                fail();
            }
            spoolPath.clear();
            return;
        }
        if (SetFilePointer(spool.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
            fail();
        }
        std::string block(1 << 16, '\0');
        for (;;) {
            DWORD count = 0;
            if (!ReadFile(spool.get(), block.data(), static_cast<DWORD>(block.size()), &count, nullptr)) {
                fail();
            }
            if (count == 0) {
                break;
            }
            writeAll(destination.get(), block.data(), count);
        }
        spool.reset();
    }

private:
    void discardSpool() noexcept {
        spool.reset();
        if (!spoolPath.empty()) {
            DeleteFileA(spoolPath.c_str());
            spoolPath.clear();
        }
    }

    void openSpoolBeside() {
        char name[MAX_PATH + 1] = {};
        if (GetTempFileNameA(folderOf(path).c_str(), "kvp", 0, name) == 0) {
            fail();
        }
        spoolPath = name;
        spool.reset(
            CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!spool.valid()) {
            fail();
        }
    }

    void openAnonymousSpool() {
        char folder[MAX_PATH + 1] = {};
        char name[MAX_PATH + 1] = {};
        if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "kvp", 0, name) == 0) {
            fail();
        }
        spool.reset(CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!spool.valid()) {
            const DWORD error = GetLastError();
            DeleteFileA(name);
            SetLastError(error);
            fail();
        }
    }

    void open(const std::string& name) {
        path = name;
        if (name == "-") {
            destination.reset(GetStdHandle(STD_OUTPUT_HANDLE), false);
            openAnonymousSpool();
            return;
        }
        const DWORD attributes = GetFileAttributesA(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            SetLastError(ERROR_DIRECTORY);
            fail();
        }
        // A device such as LPT1 takes the bytes as they come; it cannot be replaced like a file.
        destination.reset(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (destination.valid() && GetFileType(destination.get()) != FILE_TYPE_DISK) {
            openAnonymousSpool();
            return;
        }
        destination.reset();
        openSpoolBeside();
    }

    std::string path;      // where the bytes go in the end
    std::string spoolPath; // empty when the spool file deletes itself on close
    Handle destination;    // standard output or a device; unused for a moved spool file
    Handle spool;
};

} // namespace

std::unique_ptr<SpoolFile> openSpoolFile(const std::string& target) {
    return std::make_unique<Win32SpoolFile>(target);
}

} // namespace korvane
