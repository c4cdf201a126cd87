#include "text_file_reader.h"

#include <algorithm>

namespace korvane {
namespace {

constexpr char LineFeed = '\x0A';
constexpr char CarriageReturn = '\x0D';
constexpr char EndMark = '\x1A';

bool isSpecial(char byte) {
    return byte == LineFeed || byte == CarriageReturn || byte == EndMark;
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
        const auto begin = block_.begin() + static_cast<std::ptrdiff_t>(blockPosition_);
        const auto end = block_.begin() + static_cast<std::ptrdiff_t>(blockFill_);
        const auto special = std::find_if(begin, end, isSpecial);
        line.append(begin, special);
        blockPosition_ = static_cast<std::size_t>(special - block_.begin());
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
