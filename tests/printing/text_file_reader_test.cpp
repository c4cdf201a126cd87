/*
 * Feeds byte sequences to the text reader and checks which lines come out, what file size it
 * reports and which errors it raises. One table of cases runs through three parameterised tests:
 * plain reading from a real file, reading for the printer, and reading from a source that delivers
 * a few bytes at a time. The reader gets its source through an opener function, so a test can
 * supply an in-memory file that splits reads, fails on request or records what it was asked for.
 * The reader must be opened before it is read.
 */
#include "printing/in_out_error.h"
#include "printing/text_file_reader.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace korvane::test {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Asks for the end before every read, because a read past the end returns an empty line rather
// than an error. An empty file therefore gives an empty list.
Lines readAll(TTextFileReader& reader) {
    Lines lines;
    while (!reader.IsAtEnd()) {
        lines.push_back(reader.ReadNextLine());
    }
    return lines;
}

struct LineCase {
    std::string name;
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this function by its name and argument type, and shows a failing case by its
// name instead of dumping the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

// Delivers its bytes in reads of at most a few bytes, as a pipe or a slow network file may.
class PieceFile : public InputFile {
public:
    PieceFile(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}

    std::size_t read(char* buffer, std::size_t size) override {
        // The smallest of three limits wins: the room in the buffer, the piece size and the bytes
        // left. With 3 bytes and pieces of 2 the reads return 2, 1 and then 0, which marks the end
        // of the file. The offset never passes the size, so the subtraction cannot wrap.
        const std::size_t count = std::min({size, piece_, bytes_.size() - offset_});
        std::copy_n(bytes_.data() + offset_, count, buffer);
        offset_ += count;
        return count;
    }
    std::uint64_t size() override { return bytes_.size(); }
    void close() override {}

private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t offset_ = 0;
};

class LineRulesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRulesTest, FileReadsAsTheseLines) {
    TempDir dir;
    TTextFileReader reader;
    reader.OpenForReading(dir.write("in.txt", GetParam().bytes));

    EXPECT_EQ(readAll(reader), GetParam().lines);
    EXPECT_EQ(reader.SizeInBytes(), GetParam().bytes.size());
    reader.CloseReader();
}

// What the job prints: every line with one 0A, whether it lies in one block or comes in pieces.
TEST_P(LineRulesTest, ForThePrinterEveryLineEndsInOneLineFeed) {
    Lines expected;
    for (const std::string& line : GetParam().lines) {
        expected.push_back(line + "\n");
    }
    TempDir dir;
    const std::string file = dir.write("in.txt", GetParam().bytes);
    // The full block size selects the real file on disk; the sizes 1 and 2 go through the
    // in-memory source, so that a line can be spread over many reads.
    for (const std::size_t piece : {TTextFileReader::BlockSize, std::size_t{1}, std::size_t{2}}) {
        TTextFileReader reader([&](const std::string&) {
            return piece == TTextFileReader::BlockSize ? openInputFile(file)
                                                       : std::make_unique<PieceFile>(GetParam().bytes, piece);
        });
        reader.OpenForReading(file);
        LineBuffer spill;
        Lines printed;
        while (!reader.IsAtEnd()) {
            const std::span<char> line = reader.ReadNextLineForPrinter(spill);
            // Copied before the next call, since a span owns nothing and the same spill buffer is
            // handed in again for the next line.
            printed.emplace_back(line.data(), line.size());
        }

        EXPECT_EQ(printed, expected) << "pieces of " << piece;
    }
}

TEST_P(LineRulesTest, SameLinesWhenTheFileArrivesInSmallPieces) {
    for (const std::size_t piece : {1, 2, 3}) {
        TTextFileReader reader(
            [&](const std::string&) { return std::make_unique<PieceFile>(GetParam().bytes, piece); });
        reader.OpenForReading("pieces");

        EXPECT_EQ(readAll(reader), GetParam().lines) << "pieces of " << piece;
    }
}

const std::string Long300(300, 'x');
// One byte short of the reader's block, so that what follows meets the block's end.
const std::string BlockButOne(TTextFileReader::BlockSize - 1, 'y');

// An LF ends a line and a CR is dropped, so A CR B CR reads as AB; the byte 1A ends the text, and
// what follows it is ignored. Literals are split after \x1A because a hex escape swallows every
// hex digit behind it, and A, B and C are such digits. The s suffix keeps the zero byte. In the
// block cases BlockButOne puts the CR, or the LF before the end mark, on the last byte of the
// first block, and the next byte opens the second.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LineRulesTest,
    ::testing::Values(
        LineCase{"CrLf", "A\r\nB", {"A", "B"}}, LineCase{"Lf", "A\nB", {"A", "B"}},
        LineCase{"LoneCrDropped", "A\rB\r", {"AB"}}, LineCase{"LoneCrThenCrLf", "A\rB\r\n", {"AB"}},
        LineCase{"CrBeforeCrLf", "A\r\r\nB", {"A", "B"}}, LineCase{"LfThenCr", "A\n\rB\n", {"A", "B"}},
        LineCase{"Empty", "", {}}, LineCase{"FinalLineEndAddsNoLine", "A\r\n", {"A"}},
        LineCase{"EmptyLineAtEnd", "A\r\n\r\n", {"A", ""}},
        LineCase{"EmptyLineBetween", "A\n\nB", {"A", "", "B"}}, LineCase{"TrailingCr", "A\r\n\r", {"A", ""}},
        LineCase{"OnlyLf", "\n", {""}}, LineCase{"OnlyCr", "\r", {""}}, LineCase{"OnlyCrLf", "\r\n", {""}},
        LineCase{"ZeroByte", "A\0B\r\n"s, {"A\0B"s}}, LineCase{"TabAndFormFeed", "A\tB\fC\r\n", {"A\tB\fC"}},
        LineCase{"NoLineEnd", "AB", {"AB"}}, LineCase{"EndMarkEndsLine", "AB\x1A", {"AB"}},
        LineCase{"EndMarkFirst",
                 "\x1A"
                 "A",
                 {}},
        LineCase{"EndMarkAfterLine",
                 "A\r\n\x1A"
                 "B\r\n",
                 {"A"}},
        LineCase{"EndMarkInsideLine",
                 "AB\x1A"
                 "CD\r\nEF\r\n",
                 {"AB"}},
        LineCase{"ByteOrderMarkIsData",
                 "\xEF\xBB\xBF"
                 "A\r\n",
                 {"\xEF\xBB\xBF"
                  "A"}},
        LineCase{"HighBytes", "\x80\xFF\xC0\r\n", {"\x80\xFF\xC0"}},
        LineCase{"LongLine", Long300 + "\r\nB", {Long300, "B"}},
        LineCase{"CrLfAcrossBlocks", BlockButOne + "\r\nB", {BlockButOne, "B"}},
        LineCase{"CrAloneAtBlockEnd", BlockButOne + "\rB", {BlockButOne + "B"}},
        LineCase{"EndMarkInSecondBlock",
                 BlockButOne + "\n\x1A"
                               "B",
                 {BlockButOne}}),
    [](const auto& info) { return info.param.name; });

TEST(TextFileReaderTest, EndTestConsumesNothing) {
    TempDir dir;
    TTextFileReader reader;
    reader.OpenForReading(dir.write("in.txt", "AB\r\n"));

    // Two calls in a row must agree; if the end test used up a byte, the line would come back as
    // B.
    EXPECT_FALSE(reader.IsAtEnd());
    EXPECT_FALSE(reader.IsAtEnd());
    EXPECT_EQ(reader.ReadNextLine(), "AB");
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_EQ(reader.ReadNextLine(), "") << "reading past the end gives an empty line";
    EXPECT_TRUE(reader.IsAtEnd());
}

TEST(TextFileReaderTest, SizeIsTheWholeFileNotCutAtTheEndMark) {
    TempDir dir;
    TTextFileReader reader;
    reader.OpenForReading(dir.write("in.txt", "A\x1A"
                                              "B"));
    EXPECT_EQ(readAll(reader), Lines{"A"});
    EXPECT_EQ(reader.SizeInBytes(), 3u);
}

// A file whose reads and close can be scripted.
class ScriptedFile : public InputFile {
public:
    // closed lives outside: the reader destroys the file when it closes it.
    ScriptedFile(std::string content, std::vector<std::size_t>& reads, bool& closed)
        : content_(std::move(content)), reads_(reads), closed_(closed) {}

    std::size_t read(char* buffer, std::size_t size) override {
        reads_.push_back(size);
        // Reads are counted from 1 and the current one is already in the list, so 2 fails the
        // second read, while 0 switches failure off. A failed read stays recorded.
        if (failReadNumber > 0 && static_cast<int>(reads_.size()) == failReadNumber) {
            throw EInOutError(33);
        }
        const std::size_t count = std::min(size, content_.size() - offset_);
        std::copy_n(content_.data() + offset_, count, buffer);
        offset_ += count;
        return count;
    }
    std::uint64_t size() override { return content_.size(); }
    void close() override {
        // Set before the throw, so a test can see that close was called even when it fails.
        closed_ = true;
        if (failClose) {
            throw EInOutError(6);
        }
    }

    int failReadNumber = 0;
    bool failClose = false;

private:
    std::string content_;
    std::size_t offset_ = 0;
    std::vector<std::size_t>& reads_;
    bool& closed_;
};

class ScriptedReaderTest : public ::testing::Test {
protected:
    // Hands the file to the reader but returns a reference for scripting it, which is valid only
    // as long as the reader keeps the file. The opener moves the file out of a local variable, so
    // it can run once and only before this method returns; a test must not open this reader a
    // second time.
    ScriptedFile& open(std::string content) {
        auto file = std::make_unique<ScriptedFile>(std::move(content), reads, closed);
        ScriptedFile& handle = *file;
        reader = std::make_unique<TTextFileReader>([&](const std::string& name) {
            openedName = name;
            return std::move(file);
        });
        reader->OpenForReading(" odd name.txt");
        return handle;
    }

    // The file holds references to reads and closed, so both are declared before reader and
    // outlive it: members are destroyed in reverse order.
    std::vector<std::size_t> reads;
    bool closed = false;
    std::string openedName;
    std::unique_ptr<TTextFileReader> reader;
};

constexpr std::size_t Block = TTextFileReader::BlockSize;

TEST_F(ScriptedReaderTest, ReadsWholeBlocksFrontToBackAndPassesTheNameUnchanged) {
    const std::string line(2 * Block + 300, 'a');
    open(line);

    EXPECT_EQ(reader->ReadNextLine(), line);
    EXPECT_EQ(openedName, " odd name.txt");
    // The data comes as Block, Block, 300 and 0 bytes, yet every request asks for a whole block;
    // only the read that returns 0 proves the end.
    EXPECT_EQ(reads, (std::vector<std::size_t>{Block, Block, Block, Block})) << "three blocks and the end";
}

TEST_F(ScriptedReaderTest, FailedBlockReadRaisesItsCodeAndDeliversNoPartLine) {
    // The line runs 200 bytes into the second block, so the second read fails when a full block of
    // the line has already arrived. The error must come out instead of that part.
    ScriptedFile& file = open(std::string(Block + 200, 'a') + "\r\nB");
    file.failReadNumber = 2;

    try {
        reader->ReadNextLine();
        FAIL() << "the read error must surface";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), 33);
        EXPECT_STREQ(error.what(), "I/O error 33");
    }
}

TEST_F(ScriptedReaderTest, CloseThatFailsStillClosesTheReader) {
    ScriptedFile& file = open("A");
    file.failClose = true;

    EXPECT_THROW(reader->CloseReader(), EInOutError);
    EXPECT_TRUE(closed);
}

TEST(InOutErrorTest, MessageDependsOnTheCodeAlone) {
    // Codes without a text of their own, here 32, 33, 0 and -7, fall back to a message made from
    // the number.
    const std::vector<std::pair<int, std::string>> table{{2, "File not found"},
                                                         {3, "Invalid filename"},
                                                         {4, "Too many open files"},
                                                         {5, "File access denied"},
                                                         {100, "Read beyond end of file"},
                                                         {101, "Disk full"},
                                                         {106, "Invalid numeric input"},
                                                         {32, "I/O error 32"},
                                                         {33, "I/O error 33"},
                                                         {0, "I/O error 0"},
                                                         {-7, "I/O error -7"}};
    for (const auto& [code, message] : table) {
        const EInOutError error(code);
        EXPECT_EQ(error.what(), message) << code;
        EXPECT_EQ(error.ErrorCode(), code);
    }
}

TEST(IsExistingFileTest, FilesExistFoldersAndMissingNamesDoNot) {
    TempDir dir;
    const auto hidden = dir.write(".hidden", "x");
    const auto readOnly = dir.write("read-only.txt", "x");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);

    EXPECT_TRUE(IsExistingFile(hidden));
    EXPECT_TRUE(IsExistingFile(readOnly));
    EXPECT_FALSE(IsExistingFile(dir.path().string()));
    EXPECT_FALSE(IsExistingFile(dir.pathOf("missing.txt")));
    EXPECT_FALSE(IsExistingFile(""));
}

TEST(TextFileReaderOpenTest, MissingFileFailsWithFileNotFound) {
    TempDir dir;
    TTextFileReader reader;
    try {
        reader.OpenForReading(dir.pathOf("gone.txt"));
        FAIL() << "opening a missing file must fail";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), 2);
        EXPECT_STREQ(error.what(), "File not found");
    }
}

} // namespace
} // namespace korvane::test
