#include "text_file_reader.h"

#include <algorithm>
#include <cstring>

namespace korvane {
namespace {

constexpr char LineFeed = '\x0A';
constexpr char CarriageReturn = '\x0D';
constexpr char EndMark = '\x1A';

// Where byte next stands in [from, fill) of block, or fill.
std::size_t find(const char* block, std::size_t from, std::size_t fill, char byte) {
    const void* at = std::memchr(block + from, byte, fill - from);
    return at == nullptr ? fill : static_cast<std::size_t>(static_cast<const char*>(at) - block);
}

} // namespace

TTextFileReader::TTextFileReader() : TTextFileReader(openInputFile) {}

TTextFileReader::TTextFileReader(FileOpener opener)
    : opener_(std::move(opener)), block_(std::make_unique_for_overwrite<char[]>(BlockSize)) {}

TTextFileReader::~TTextFileReader() = default;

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
    blockFill_ = file_->read(block_.get(), BlockSize);
    blockPosition_ = 0;
    physicalEnd_ = blockFill_ == 0;
    nextCarriageReturn_ = find(block_.get(), 0, blockFill_, CarriageReturn);
    nextEndMark_ = find(block_.get(), 0, blockFill_, EndMark);
    return !physicalEnd_;
}

const char* TTextFileReader::nextSpecial() {
    const char* block = block_.get();
    if (nextCarriageReturn_ < blockPosition_) {
        nextCarriageReturn_ = find(block, blockPosition_, blockFill_, CarriageReturn);
    }
    if (nextEndMark_ < blockPosition_) {
        nextEndMark_ = find(block, blockPosition_, blockFill_, EndMark);
    }
    return block + find(block, blockPosition_, std::min(nextCarriageReturn_, nextEndMark_), LineFeed);
}

bool TTextFileReader::IsAtEnd() {
    return !fillBlock() || block_[blockPosition_] == EndMark;
}

std::string TTextFileReader::ReadNextLine() {
    LineBuffer line;
    ReadNextLine(line);
    return std::string(line.view());
}

void TTextFileReader::ReadNextLine(LineBuffer& line) {
    line.clear();
    while (fillBlock()) {
        const char* begin = block_.get() + blockPosition_;
        const char* special = nextSpecial();
        line.append(begin, static_cast<std::size_t>(special - begin));
        blockPosition_ = static_cast<std::size_t>(special - block_.get());
        if (blockPosition_ == blockFill_) {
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
