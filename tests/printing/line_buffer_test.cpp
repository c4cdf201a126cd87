#include "printing/available_memory.h"
#include "printing/line_buffer.h"

#include <gtest/gtest.h>
#include <new>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace korvane::test {
namespace {

constexpr std::size_t Limit = std::size_t{1} << 20;

// A line may grow to its limit and no further; the bytes it holds survive a refused growth, so the
// job still fails through its own path with what it had.
TEST(LineBufferTest, GrowsToItsLimitAndRefusesMore) {
    LineBuffer line(Limit);
    const std::string piece(Limit / 4, 'x');
    for (int i = 0; i < 4; ++i) {
        line.append(piece.data(), piece.size());
    }
    EXPECT_EQ(line.size(), Limit);
    EXPECT_THROW(line.push_back('y'), std::bad_alloc);
    EXPECT_THROW(line.append("yy", 2), std::bad_alloc);
    EXPECT_EQ(line.size(), Limit);
    EXPECT_EQ(line.view().back(), 'x');
}

TEST(LineBufferTest, OneAppendPastTheLimitIsRefusedWhole) {
    LineBuffer line(Limit);
    line.append("abc", 3);
    const std::string tooLong(Limit, 'z');
    EXPECT_THROW(line.append(tooLong.data(), tooLong.size()), std::bad_alloc);
    EXPECT_EQ(line.view(), "abc");
}

// Without an explicit limit a line may take a quarter of the machine's memory: enough for any real
// line, far from all of it.
TEST(LineBufferTest, DefaultLimitIsAQuarterOfTheMachinesMemory) {
    const std::size_t limit = lineMemoryLimit();
#ifdef _WIN32
    EXPECT_GT(limit, std::size_t{16} << 20);
#else
    const std::size_t physical = std::size_t(::sysconf(_SC_PHYS_PAGES)) * std::size_t(::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(limit, physical / 4);
#endif
}

} // namespace
} // namespace korvane::test
