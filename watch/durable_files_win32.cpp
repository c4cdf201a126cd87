#include "durable_files.h"

#include <algorithm>
#include <system_error>
#include <windows.h>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what, const fs::path& file, DWORD error) {
    throw fs::filesystem_error(what, file, std::error_code(static_cast<int>(error), std::system_category()));
}

class FileHandle {
public:
    explicit FileHandle(const fs::path& file)
        : handle_(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr)) {
        if (handle_ == INVALID_HANDLE_VALUE) {
            fail("CreateFile", file, GetLastError());
        }
    }
    ~FileHandle() { CloseHandle(handle_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

void writeAll(const FileHandle& handle, const fs::path& file, std::string_view bytes) {
    for (std::string_view rest = bytes; !rest.empty();) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle.get(), rest.data(), piece, &written, nullptr)) {
            fail("WriteFile", file, GetLastError());
        }
        rest.remove_prefix(written);
    }
}

void sync(const FileHandle& handle, const fs::path& file) {
    if (!FlushFileBuffers(handle.get())) {
        fail("FlushFileBuffers", file, GetLastError());
    }
}

// MOVEFILE_WRITE_THROUGH returns once the move is on the disk.
void move(const fs::path& from, const fs::path& to, DWORD flags) {
    if (!MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH)) {
        fail("MoveFileEx", from, GetLastError());
    }
}

} // namespace

void writeDurably(const fs::path& file, std::string_view bytes) {
    const fs::path temporary = unfinishedWriteOf(file);
    {
        const FileHandle handle(temporary);
        writeAll(handle, temporary, bytes);
        sync(handle, temporary);
    }
    move(temporary, file, MOVEFILE_REPLACE_EXISTING);
}

void renameDurably(const fs::path& from, const fs::path& to) {
    move(from, to, 0);
}

// Windows documents no flush of a folder: a removal lost in a power cut leaves a journal entry whose
// file is gone, which the next start closes.
void removeDurably(const fs::path& file) {
    if (!DeleteFileW(file.c_str())) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            fail("DeleteFile", file, error);
        }
    }
}

struct GrowingFile::Handle {
    explicit Handle(const fs::path& file) : handle(file) {}
    FileHandle handle;
};

GrowingFile::GrowingFile(const fs::path& file) : file_(file), handle_(std::make_unique<Handle>(file)) {}

GrowingFile::~GrowingFile() = default;

void GrowingFile::append(std::string_view bytes) {
    writeAll(handle_->handle, file_, bytes);
}

void GrowingFile::finish() {
    sync(handle_->handle, file_);
    handle_.reset();
}

} // namespace korvane::watch
