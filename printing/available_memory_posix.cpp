#include "available_memory.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace korvane {
namespace {

// What Linux can still hand out without swapping, from /proc/meminfo; 0 when it does not say.
std::uint64_t availableBytes() {
    std::FILE* meminfo = std::fopen("/proc/meminfo", "re");
    if (meminfo == nullptr) {
        return 0;
    }
    unsigned long long kibibytes = 0;
    char line[128];
    while (std::fgets(line, sizeof line, meminfo) != nullptr) {
        if (std::sscanf(line, "MemAvailable: %llu kB", &kibibytes) == 1) {
            break;
        }
    }
    std::fclose(meminfo);
    return std::uint64_t{kibibytes} * 1024;
}

} // namespace

bool memoryAvailableFor(std::size_t bytes) {
    // Room is left for the rest of the program and for the system.
    constexpr std::uint64_t Reserve = std::uint64_t{64} << 20;
    const std::uint64_t available = availableBytes();
    return available == 0 || std::uint64_t{bytes} + Reserve <= available;
}

std::size_t lineMemoryLimit() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return std::numeric_limits<std::size_t>::max();
    }
    return static_cast<std::size_t>(std::uint64_t(pages) * std::uint64_t(pageSize) / 4);
}

} // namespace korvane
