#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace korvane {

// An existing file opened for reading, shared with others for reading only.
// Every failure is thrown as EInOutError with a Windows error code.
class InputFile {
public:
    virtual ~InputFile() = default; // releases the file if it is still open

    // Reads up to size bytes; 0 means the physical end of the file.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    virtual std::uint64_t size() = 0;
    // Releases the file; it counts as released even when the system reports a failure.
    virtual void close() = 0;
};

// The platform's file layer (POSIX or Windows).
std::unique_ptr<InputFile> openInputFile(const std::string& fileName);

// True when the name denotes an existing file that is not a folder; never fails.
bool IsExistingFile(const std::string& fileName);

} // namespace korvane
