#include "text_file_reader.h"

#include <cstring>

namespace korvane {
namespace {

constexpr char LineFeed = '\x0A';
constexpr char CarriageReturn = '\x0D';
constexpr char EndMark = '\x1A';

// The first byte that ends a line or the text. Such bytes are rare in a line, so memchr's wide
// scans beat looking at every byte.
const char* findSpecial(const char* begin, const char* end) {
    const char* found = end;
    for (const char byte : {LineFeed, CarriageReturn, EndMark}) {
        if (const void* at = std::memchr(begin, byte, static_cast<std::size_t>(found - begin))) {
            found = static_cast<const char*>(at);
        }
    }
    return found;
}

} // namespace

TTextFileReader::TTextFileReader() : TTextFileReader(openInputFile) {}

TTextFileReader::TTextFileReader(FileOpener opener) : opener_(std::move(opener)) {}

void TTextFileReader::OpenForReading(const std::string& fileName) {
    file_ = opener_(fileName);
    blockPosition_ = 0;
    blockFill_ = 0;
    physicalEnd_ = false;
}

std::uint64_t TTextFileReader::SizeInBytes() {
    return file_->size();
}

bool TTextFileReader::fillBlock() {
    if (blockPosition_ < blockFill_) {
        return true;
    }
    if (physicalEnd_) {
        return false;
    }
    blockFill_ = file_->read(block_.data(), block_.size());
    blockPosition_ = 0;
    physicalEnd_ = blockFill_ == 0;
    return !physicalEnd_;
}

bool TTextFileReader::IsAtEnd() {
    return !fillBlock() || block_[blockPosition_] == EndMark;
}

std::string TTextFileReader::ReadNextLine() {
    std::string line;
    ReadNextLine(line);
    return line;
}

void TTextFileReader::ReadNextLine(std::string& line) {
    line.clear();
    while (fillBlock()) {
        const char* begin = block_.data() + blockPosition_;
        const char* end = block_.data() + blockFill_;
        const char* special = findSpecial(begin, end);
        line.append(begin, special);
        blockPosition_ = static_cast<std::size_t>(special - block_.data());
        if (special == end) {
            continue;
        }
        switch (*special) {
        case EndMark:
            return; // stays in place: the text ends here
        case LineFeed:
            ++blockPosition_;
            return;
        default: // a 0D ends the line only together with a following 0A; alone it is dropped
            ++blockPosition_;
            if (fillBlock() && block_[blockPosition_] == LineFeed) {
                ++blockPosition_;
                return;
            }
        }
    }
}

void TTextFileReader::CloseReader() {
    auto file = std::move(file_);
    file->close();
}

} // namespace korvane
