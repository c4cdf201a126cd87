#pragma once

#include <string>
#include <windows.h>

namespace korvane::test {

// Runs hold_file_open.exe (beside the test program) on a file: while this object lives, another
// process holds the file open for writing.
class FileHolder {
public:
    explicit FileHolder(const std::string& fileName);
    ~FileHolder();
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    // Lets the other process close the file and waits until it has ended.
    void release();

private:
    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr; // our end of the child's standard input
};

} // namespace korvane::test
