#include "text_file_reader.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {
namespace {

constexpr char LineFeed = '\x0A';
constexpr char CarriageReturn = '\x0D';
constexpr char EndMark = '\x1A';

// The first 0A, 0D or 1A in [begin, end), or end. Lines are short and such bytes common, so one pass
// looking for all three beats a library search for each.
char* findSpecial(char* begin, char* end) {
    char* at = begin;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8(LineFeed);
    const __m128i carriageReturn = _mm_set1_epi8(CarriageReturn);
    const __m128i endMark = _mm_set1_epi8(EndMark);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn)),
                         _mm_cmpeq_epi8(bytes, endMark));
        if (const int mask = _mm_movemask_epi8(found); mask != 0) {
            return at + std::countr_zero(static_cast<unsigned>(mask));
        }
    }
#endif
    for (; at != end; ++at) {
        if (*at == LineFeed || *at == CarriageReturn || *at == EndMark) {
            break;
        }
    }
    return at;
}

} // namespace

TTextFileReader::TTextFileReader() : TTextFileReader(openInputFile) {}

TTextFileReader::TTextFileReader(FileOpener opener, std::size_t blockSize)
    : opener_(std::move(opener)), blockSize_(std::max<std::size_t>(blockSize, 1)),
      block_(std::make_unique_for_overwrite<char[]>(blockSize_)) {}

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
    blockFill_ = file_->read(block_.get(), blockSize_);
    blockPosition_ = 0;
    physicalEnd_ = blockFill_ == 0;
    return !physicalEnd_;
}

char* TTextFileReader::nextSpecial() {
    return findSpecial(block_.get() + blockPosition_, block_.get() + blockFill_);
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

std::span<char> TTextFileReader::ReadNextLineForPrinter(LineBuffer& spill) {
    // Most lines lie whole in the block and end in 0A or 0D 0A: they are handed out where they stand.
    if (fillBlock()) {
        char* const block = block_.get();
        char* const begin = block + blockPosition_;
        char* const special = nextSpecial();
        const std::size_t after = static_cast<std::size_t>(special - block) + 1;
        if (special != block + blockFill_ && *special == LineFeed) {
            blockPosition_ = after;
            return {begin, special + 1};
        }
        if (special != block + blockFill_ && *special == CarriageReturn && after < blockFill_ &&
            block[after] == LineFeed) {
            *special = LineFeed; // the 0D is used up here, and never looked at again
            blockPosition_ = after + 1;
            return {begin, special + 1};
        }
    }
    ReadNextLine(spill);
    spill.push_back(LineFeed);
    return spill.bytes();
}

void TTextFileReader::CloseReader() {
    auto file = std::move(file_);
    file->close();
}

} // namespace korvane
