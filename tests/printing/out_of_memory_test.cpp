#include "printing/out_of_memory.h"
#include "printing/print_job.h"
#include "support/recording_job.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

// Runs body in a child process that may map only headroom bytes more than this process has now,
// and gives the child's exit code (-1 when it did not exit by itself).
int runWithMemoryLimit(std::size_t headroom, const std::function<int()>& body) {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) {
        ADD_FAILURE() << "cannot read /proc/self/statm";
    }
    if (statm != nullptr) {
        std::fclose(statm);
    }
    const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit bound{limit, limit};
        ::_exit(::setrlimit(RLIMIT_AS, &bound) == 0 ? body() : 90);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An endless line runs into the memory limit: the job must end through its failure path, with the
// message users see, its document cancelled and the printer released.
TEST(OutOfMemoryTest, EndlessLineEndsTheJobWithOutOfMemory) {
    if (AddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer maps more address space than any limit here allows";
    }
    const int result = runWithMemoryLimit(std::size_t{256} << 20, [] {
        EventLog log;
        RecordingSpooler spooler(log);
        RecordingSettings settings(log);
        RecordingDisplay display(log);
        try {
            PrintFile("/dev/zero", settings, display, spooler);
            return 1; // the job ended as if it had printed
        } catch (const EOutOfMemory& error) {
            if (std::string_view(error.what()) != "Out of memory") {
                return 2;
            }
        } catch (...) {
            return 3; // another failure, or a plain std::bad_alloc without the message
        }
        const EventLog tail(log.end() - 2, log.end());
        if (tail != EventLog{"cancelDocument", "closePrinter"} ||
            std::ranges::count(log, "endDocument") != 0) {
            return 4;
        }
        return spooler.stream == std::string_view("\x1B\x52\x02\x1B\x21\x00", 6)
                   ? 0
                   : 5; // nothing of the line was written
    });
    EXPECT_EQ(result, 0) << "1 printed, 2 wrong message, 3 wrong failure, 4 not cancelled, 5 wrote the line";
}

} // namespace
} // namespace korvane::test
