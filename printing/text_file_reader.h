#pragma once

#include "input_file.h"
#include "line_buffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace korvane {

// Reads a DOS text file line by line: a line ends at 0A or 0D 0A, a lone 0D is dropped, the first
// 1A ends the text, every other byte passes unchanged. Reads the file front to back in large blocks.
class TTextFileReader {
public:
    using FileOpener = std::function<std::unique_ptr<InputFile>(const std::string&)>;
    static constexpr std::size_t BlockSize = std::size_t{1} << 17;

    TTextFileReader();
    // blockSize: bytes asked of the file per read; smaller blocks let tests meet block ends often.
    explicit TTextFileReader(FileOpener opener, std::size_t blockSize = BlockSize);
    ~TTextFileReader();

    void OpenForReading(const std::string& fileName);
    std::uint64_t SizeInBytes();
    bool IsAtEnd();
    std::string ReadNextLine();
    // Same as ReadNextLine, into line's storage.
    void ReadNextLine(LineBuffer& line);
    // The next line with a single 0A in place of its line end, as a printer takes it: in the reader's
    // own block when the line lies whole in it, else in spill. The bytes may be changed in place and
    // stay valid until the next call.
    std::span<char> ReadNextLineForPrinter(LineBuffer& spill);
    void CloseReader();

private:
    // Makes sure a byte is waiting in the block; false at the physical end.
    bool fillBlock();
    // Where the next 0A, 0D or 1A stands in the block, or the block's end.
    char* nextSpecial();

    FileOpener opener_;
    std::unique_ptr<InputFile> file_;
    std::size_t blockSize_;
    std::unique_ptr<char[]> block_;
    std::size_t blockPosition_ = 0;
    std::size_t blockFill_ = 0;
    bool physicalEnd_ = false;
};

} // namespace korvane
