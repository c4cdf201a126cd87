#include "printing/in_out_error.h"
#include "printing/print_job.h"
#include "printing/text_file_reader.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"
#include "support/write_lock_holder.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

namespace korvane::test {
namespace {

using namespace std::string_literals;

int openErrorCode(const std::string& fileName) {
    try {
        TTextFileReader reader;
        reader.OpenForReading(fileName);
    } catch (const EInOutError& error) {
        return error.ErrorCode();
    }
    return 0;
}

TEST(PosixFileLayerTest, FileHeldOpenForWritingCannotBeOpenedUntilTheWriterLetsGo) {
    TempDir dir;
    const auto file = dir.write("busy.txt", "A\r\n");
    WriteLockHolder writer(file);

    EXPECT_EQ(openErrorCode(file), 32);
    EXPECT_EQ(InOutErrorMessage(32), "I/O error 32");

    writer.release();
    EXPECT_EQ(openErrorCode(file), 0);
}

TEST(PosixFileLayerTest, OpenReaderKeepsWritersOut) {
    TempDir dir;
    const auto file = dir.write("shared.txt", "A\r\n");
    TTextFileReader reader;
    reader.OpenForReading(file);

    EXPECT_THROW(WriteLockHolder{file}, std::runtime_error);

    reader.CloseReader();
    EXPECT_NO_THROW(WriteLockHolder{file});
}

TEST(PosixFileLayerTest, SystemErrorsMapToTheirMessages) {
    TempDir dir;
    const auto file = dir.write("plain.txt", "A");

    EXPECT_EQ(openErrorCode(dir.pathOf("missing.txt")), 2);
    EXPECT_EQ(openErrorCode(file + "/below"), 3);
}

TEST(PosixFileLayerTest, ReaderFailureEndsTheJobAndCancelsTheDocument) {
    TempDir dir;
    const auto file = dir.write("busy.txt", "A\r\n");
    WriteLockHolder writer(file);
    EventLog log;
    RecordingSpooler spooler(log);
    RecordingSettings settings(log);
    RecordingDisplay display(log);

    try {
        PrintFile(file, settings, display, spooler);
        FAIL() << "the reader's error must reach the caller";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "I/O error 32");
    }

    EXPECT_EQ(spooler.stream, "\x1B\x52\x02\x1B\x21\x00"s) << "only the opening commands, and no closing one";
    EXPECT_EQ(std::ranges::count(log, "endDocument"), 0);
    const EventLog tail(log.end() - 2, log.end());
    EXPECT_EQ(tail, (EventLog{"cancelDocument", "closePrinter"}));
    EXPECT_FALSE(display.maximum.has_value());
}

// A display whose first page end runs an action, as another program might act while the window
// handles its events.
class ActingDisplay : public RecordingDisplay {
public:
    ActingDisplay(EventLog& log, std::function<void()> action)
        : RecordingDisplay(log), action_(std::move(action)) {}
    void processEvents() override {
        RecordingDisplay::processEvents();
        if (action_) {
            std::exchange(action_, nullptr)();
        }
    }

private:
    std::function<void()> action_;
};

struct ChangeCase {
    std::string name;
    std::function<void(const std::string& file)> change;
};

void PrintTo(const ChangeCase& change, std::ostream* out) {
    *out << change.name;
}

void writeAt(const std::string& file, off_t offset, std::string_view bytes) {
    const int descriptor = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(::pwrite(descriptor, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    ::close(descriptor);
}

class FileChangedDuringJobTest : public ::testing::TestWithParam<ChangeCase> {};

// Lines well beyond the first block, so that the job has more to read after the change.
const std::string ManyLines = [] {
    std::string text;
    while (text.size() < 4 * TTextFileReader::BlockSize) {
        text += "Invoice line " + std::to_string(text.size()) + "\r\n";
    }
    return text;
}();

TEST_P(FileChangedDuringJobTest, FailsWithTheReadersErrorAndCancelsTheDocument) {
    TempDir dir;
    const auto file = dir.write("changing.txt", ManyLines);
    // An old time, so that a change shows even within the file system's time resolution.
    std::filesystem::last_write_time(file,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    EventLog log;
    RecordingSpooler spooler(log);
    RecordingSettings settings(log);
    settings.lines = 0; // a page end after every line
    ActingDisplay display(log, [&] { GetParam().change(file); });

    try {
        PrintFile(file, settings, display, spooler);
        FAIL() << "a job over a changed file must fail";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "I/O error 1006");
    }

    EXPECT_EQ(std::ranges::count(log, "endDocument"), 0);
    const EventLog tail(log.end() - 2, log.end());
    EXPECT_EQ(tail, (EventLog{"cancelDocument", "closePrinter"}));
    EXPECT_FALSE(spooler.stream.ends_with("\x1B\x21\x00"s)) << "no closing command";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangedDuringJobTest,
    ::testing::Values(ChangeCase{"CutShort",
                                 [](const std::string& file) { std::filesystem::resize_file(file, 100); }},
                      ChangeCase{"Grown",
                                 [](const std::string& file) {
                                     writeAt(file, static_cast<off_t>(ManyLines.size()), "More\r\n");
                                 }},
                      ChangeCase{"RewrittenInPlace",
                                 [](const std::string& file) {
                                     writeAt(file, static_cast<off_t>(ManyLines.size() - 10), "X");
                                 }},
                      ChangeCase{"RewrittenAtTheVeryEnd",
                                 [](const std::string& file) {
                                     writeAt(file, static_cast<off_t>(ManyLines.size() - 1), "\n");
                                 }}),
    [](const auto& info) { return info.param.name; });

TEST(PosixFileLayerTest, FileTouchedWithoutChangeOfSizeOrTimePrintsWhole) {
    TempDir dir;
    const auto file = dir.write("steady.txt", ManyLines);
    EventLog log;
    RecordingSpooler spooler(log);
    RecordingSettings settings(log);
    settings.lines = 0;
    // Another reader, as a backup program would be.
    ActingDisplay display(log, [&] { EXPECT_EQ(readWholeFile(file), ManyLines); });

    EXPECT_TRUE(PrintFile(file, settings, display, spooler));
    EXPECT_EQ(std::ranges::count(log, "endDocument"), 1);
}

} // namespace
} // namespace korvane::test
