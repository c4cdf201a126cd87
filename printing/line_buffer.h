#pragma once

#include "available_memory.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace korvane {

// The bytes of one line, held once: long lines grow in place where the system allows it, with no
// second copy while they grow. Growth past limit bytes, or that memory cannot hold, throws
// std::bad_alloc.
class LineBuffer {
public:
    explicit LineBuffer(std::size_t limit = lineMemoryLimit()) : limit_(limit) {}
    ~LineBuffer();
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    void clear() noexcept { size_ = 0; }
    void append(const char* bytes, std::size_t count);
    void push_back(char byte) {
        if (size_ == capacity_) {
            reserve(size_ + 1);
        }
        data_[size_++] = byte;
    }

    std::size_t size() const noexcept { return size_; }
    std::span<char> bytes() noexcept { return {data_, size_}; }
    std::string_view view() const noexcept { return {data_, size_}; }

private:
    void reserve(std::size_t wanted);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t limit_;
};

} // namespace korvane
