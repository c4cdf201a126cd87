#include "stream_cutter.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#ifdef _WIN32
#include <windows.h>
#endif

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The finished jobs in folder, in the order they were cut (each name ends in its number). A file that
// is being renamed in can be held for a moment by the rename itself (under Wine): it counts once it
// can be read.
std::vector<std::string> jobsIn(const fs::path& folder) {
    std::vector<std::pair<int, std::string>> jobs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("stream-", 0) != 0) {
            continue;
        }
        const std::string stem = entry.path().stem().string();
        try {
            jobs.emplace_back(std::stoi(stem.substr(stem.rfind('-') + 1)),
                              test::readWholeFile(entry.path().string()));
        } catch (const std::runtime_error&) {
        }
    }
    std::sort(jobs.begin(), jobs.end());
    std::vector<std::string> contents;
    for (auto& job : jobs) {
        contents.push_back(std::move(job.second));
    }
    return contents;
}

std::size_t countIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class StreamCutterTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directory(folder_); }

    test::TempDir dir_;
    fs::path folder_ = dir_.path() / "jobs";
};

TEST_F(StreamCutterTest, InputThatEndsIsOneJobWithEveryByte) {
    std::string bytes;
    for (int round = 0; round < 300; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            bytes += static_cast<char>(byte);
        }
    }
    StreamCutter(dir_.write("input.bin", bytes), folder_, 10s).run();
    EXPECT_EQ(jobsIn(folder_), std::vector<std::string>{bytes});
    EXPECT_EQ(countIn(folder_), 1u) << "no unfinished part is left";
}

TEST_F(StreamCutterTest, EmptyInputIsNoJob) {
    StreamCutter(dir_.write("empty.bin", ""), folder_, 10s).run();
    EXPECT_EQ(countIn(folder_), 0u);
}

TEST_F(StreamCutterTest, AMissingSourceCannotBeRead) {
    StreamCutter cutter((dir_.path() / "missing").string(), folder_, 10s);
    EXPECT_THROW(cutter.run(), std::system_error);
}

TEST_F(StreamCutterTest, PartsOfAnEarlierRunAreDroppedInAndEmptyOnesRemoved) {
    test::TempDir parts;
    std::filesystem::rename(parts.write(".stream-77-1", "half a job"), folder_ / ".stream-77-1");
    std::filesystem::rename(parts.write(".stream-77-2", ""), folder_ / ".stream-77-2");
    StreamCutter(dir_.pathOf("unused"), folder_, 10s).recoverUnfinished();
    ASSERT_EQ(countIn(folder_), 1u);
    const fs::path recovered = fs::directory_iterator(folder_)->path();
    EXPECT_NE(recovered.filename().string().find("-recovered-77-1"), std::string::npos) << recovered;
    EXPECT_EQ(test::readWholeFile(recovered.string()), "half a job");
}

#ifdef _WIN32
// A named pipe that the cutter serves, written as an emulator writes its printer port: bursts with
// pauses between them, and a writer that goes away.
class PipeWriter {
public:
    explicit PipeWriter(const std::string& name) {
        for (int attempt = 0; attempt < 500 && handle_ == INVALID_HANDLE_VALUE; ++attempt) {
            handle_ = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (handle_ == INVALID_HANDLE_VALUE) {
                std::this_thread::sleep_for(10ms);
            }
        }
    }
    ~PipeWriter() { close(); }
    bool opened() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool send(const std::string& bytes) const {
        DWORD written = 0;
        return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    }
    void close() {
        if (opened()) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Whether folder holds count finished jobs within a few seconds.
bool jobsArrive(const fs::path& folder, std::size_t count) {
    for (int poll = 0; poll < 500; ++poll) {
        if (jobsIn(folder).size() >= count) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST_F(StreamCutterTest, NamedPipeBurstsAreOneJobEachAndTheNextWriterIsServed) {
    // Each run its own pipe: the cutter of an earlier run in this process still serves its own.
    static int run = 0;
    const std::string pipe =
        "\\\\.\\pipe\\korvane-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++run);
    // The cutter serves the pipe for as long as the program runs.
    auto cutter = std::make_shared<StreamCutter>(pipe, folder_, 300ms);
    std::thread([cutter] {
        try {
            cutter->run();
        } catch (const std::exception&) {
        }
    }).detach();

    PipeWriter writer(pipe);
    ASSERT_TRUE(writer.opened());
    ASSERT_TRUE(writer.send("burst one"));
    ASSERT_TRUE(jobsArrive(folder_, 1)) << "a pause cuts the job while the pipe stays open";
    ASSERT_TRUE(writer.send("burst two\f"));
    ASSERT_TRUE(jobsArrive(folder_, 2));
    ASSERT_TRUE(writer.send("burst three"));
    writer.close();
    ASSERT_TRUE(jobsArrive(folder_, 3)) << "a writer that goes away ends its job";

    PipeWriter next(pipe);
    ASSERT_TRUE(next.opened()) << "the pipe waits for the next writer";
    ASSERT_TRUE(next.send("next writer"));
    next.close();
    ASSERT_TRUE(jobsArrive(folder_, 4));
    EXPECT_EQ(jobsIn(folder_),
              (std::vector<std::string>{"burst one", "burst two\f", "burst three", "next writer"}));
}

TEST_F(StreamCutterTest, APipeThatAnotherProgramServesIsRefused) {
    const std::string pipe = "\\\\.\\pipe\\korvane-taken-" + std::to_string(GetCurrentProcessId());
    const HANDLE taken =
        CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(taken, INVALID_HANDLE_VALUE);
    StreamCutter cutter(pipe, folder_, 300ms);
    EXPECT_THROW(cutter.run(), std::system_error);
    CloseHandle(taken);
}
#endif

} // namespace
} // namespace korvane::watch
