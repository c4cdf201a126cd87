#include "printing/in_out_error.h"
#include "printing/print_job.h"
#include "printing/text_file_reader.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"
#include "support/write_lock_holder.h"

#include <algorithm>
#include <gtest/gtest.h>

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

} // namespace
} // namespace korvane::test
