#pragma once

#include "input_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace korvane {

// Reads a DOS text file line by line: a line ends at 0A or 0D 0A, a lone 0D is dropped, the first
// 1A ends the text, every other byte passes unchanged. Reads the file in blocks of 128 bytes.
class TTextFileReader {
public:
    using FileOpener = std::function<std::unique_ptr<InputFile>(const std::string&)>;

    TTextFileReader();
    explicit TTextFileReader(FileOpener opener);

    void OpenForReading(const std::string& fileName);
    std::uint64_t SizeInBytes();
    bool IsAtEnd();
    std::string ReadNextLine();
    // Same as ReadNextLine, reusing line's storage.
    void ReadNextLine(std::string& line);
    void CloseReader();

private:
    static constexpr std::size_t BlockSize = 128;

    // Makes sure a byte is waiting in the block; false at the physical end.
    bool fillBlock();

    FileOpener opener_;
    std::unique_ptr<InputFile> file_;
    std::array<char, BlockSize> block_{};
    std::size_t blockPosition_ = 0;
    std::size_t blockFill_ = 0;
    bool physicalEnd_ = false;
};

} // namespace korvane
