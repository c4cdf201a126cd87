#include "line_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace korvane {
namespace {

// Below this a line doubles as it grows; above it, it grows by this much at a time, so that it never
// holds more than this beyond its bytes.
constexpr std::size_t GrowthStep = std::size_t{64} << 20;

std::size_t capacityFor(std::size_t wanted, std::size_t capacity) {
    if (wanted < GrowthStep) {
        return std::max({wanted, capacity * 2, std::size_t{256}});
    }
    if (wanted > std::numeric_limits<std::size_t>::max() - GrowthStep) {
        throw std::bad_alloc();
    }
    return (wanted / GrowthStep + 1) * GrowthStep;
}

} // namespace

LineBuffer::~LineBuffer() {
    std::free(data_);
}

void LineBuffer::append(const char* bytes, std::size_t count) {
    if (count == 0) {
        return; // an empty buffer has no storage to copy into
    }
    if (count > capacity_ - size_) {
        if (count > std::numeric_limits<std::size_t>::max() - size_) {
            throw std::bad_alloc();
        }
        reserve(size_ + count);
    }
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
}

void LineBuffer::reserve(std::size_t wanted) {
    if (wanted > limit_) {
        throw std::bad_alloc();
    }
    const std::size_t capacity = std::min(capacityFor(wanted, capacity_), limit_);
    // Where the system promises more memory than it has, a growing line would run into the
    // out-of-memory killer instead of a failed allocation.
    if (capacity >= GrowthStep && !memoryAvailableFor(capacity - capacity_)) {
        throw std::bad_alloc();
    }
    // realloc moves a large block by remapping its pages, not by copying them.
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) {
        throw std::bad_alloc();
    }
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
}

} // namespace korvane
