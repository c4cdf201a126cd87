#include "printing/messages.h"
#include "support/child_program.h"
#include "support/temp_dir.h"
#include "support/write_lock_holder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvane::test {
namespace {

using namespace std::string_literals;

// Runs the real korvane-print with the arguments, capturing its output; no shell in between.
class KorvanePrintTest : public ::testing::Test {
protected:
    static ChildOutcome run(std::vector<std::string> arguments, const Redirections& redirections = {},
                            const std::string& outputFile = {}) {
        return start(std::move(arguments), redirections, outputFile).finish();
    }

    static ChildProgram start(std::vector<std::string> arguments, const Redirections& redirections = {},
                              const std::string& outputFile = {}) {
        arguments.insert(arguments.begin(), KORVANE_PRINT_PATH);
        return ChildProgram(std::move(arguments), redirections, outputFile);
    }

    std::string output() const { return dir.pathOf("out.prn"); }

    TempDir dir;
};

const std::string Opening = "\x1B\x52\x02"s;
const std::string Closing = "\x1B\x21\x00"s;

struct StreamCase {
    std::string name;
    std::vector<std::string> options;
    std::string input;
    std::string stream;
    int pages;
};

void PrintTo(const StreamCase& streamCase, std::ostream* out) {
    *out << streamCase.name;
}

class KorvanePrintStreamTest : public KorvanePrintTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(KorvanePrintStreamTest, WritesTheExactStream) {
    const auto input = dir.write("in.txt", GetParam().input);
    auto arguments = GetParam().options;
    arguments.insert(arguments.end(), {"-o", output(), input});

    const ChildOutcome result = run(arguments);

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readWholeFile(output()), GetParam().stream);
    EXPECT_EQ(result.err, "Pages: " + std::to_string(GetParam().pages) + "\n")
        << "no progress off a terminal";
    EXPECT_EQ(result.out, "");
}

std::string repeatLine(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, KorvanePrintStreamTest,
    ::testing::Values(
        StreamCase{"Standard", {"--no-convert"}, "abc", Opening + Closing + "abc\n" + Closing, 1},
        StreamCase{"StandardElite",
                   {"-m", "standard-elite"},
                   "abc\r\n",
                   Opening + "\x1B\x21\x01" + "abc\n" + Closing,
                   1},
        StreamCase{"Condensed", {"-m", "2"}, "abc\r\n", Opening + "\x1B\x21\x04" + "abc\n" + Closing, 1},
        StreamCase{"CondensedElite",
                   {"--mode=condensed-elite"},
                   "x\n",
                   Opening + "\x1B\x21\x05" + "x\n" + Closing,
                   1},
        StreamCase{"EmptyFile", {}, "", Opening + Closing + Closing, 0},
        StreamCase{"DefaultPagination",
                   {},
                   repeatLine("l\r\n", 134),
                   Opening + Closing + repeatLine("l\n", 134) + Closing,
                   2},
        StreamCase{"ManualFeed",
                   {"--manual-feed", "67"},
                   repeatLine("l\r\n", 135),
                   Opening + Closing + repeatLine("l\n", 67) + "\r\n\r\n" + repeatLine("l\n", 67) +
                       "\r\n\r\n" + "l\n" + Closing,
                   3},
        StreamCase{"PageLinesZeroManual",
                   {"-l", "0", "--manual-feed", "1"},
                   "a\nb\n",
                   Opening + Closing + "a\n\r\n\r\nb\n\r\n\r\n" + Closing,
                   2},
        StreamCase{"CyrillicToDos",
                   {"--codepages", "1251:866"},
                   "\xCF\xF0\xE8\xE2\xE5\xF2\r\n",
                   Opening + Closing + "\x8F\xE0\xA8\xA2\xA5\xE2\n" + Closing,
                   1},
        StreamCase{"NoConvertKeepsBytes",
                   {"--codepages", "1251:866", "--no-convert"},
                   "\xCF\x00\r\n"s,
                   Opening + Closing + "\xCF\x00\n"s + Closing,
                   1}),
    [](const auto& info) { return info.param.name; });

TEST_F(KorvanePrintTest, DashWritesTheStreamToStandardOutput) {
    const auto input = dir.write("in.txt", "abc\r\n");
    const ChildOutcome result = run({"-o", "-", "-q", input});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, Opening + Closing + "abc\n" + Closing);
}

TEST_F(KorvanePrintTest, OutputNamingStandardOutputWritesThroughItsDescriptor) {
    const auto input = dir.write("in.txt", "abc\r\n");
    for (const std::string name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
        const auto log = dir.write("log.prn", "earlier log\n");
        const ChildOutcome result = run({"-o", name, "-q", input}, {.outputFlags = O_APPEND}, log);
        EXPECT_EQ(result.status, 0) << name << ": " << result.err;
        EXPECT_EQ(result.out, "earlier log\n" + Opening + Closing + "abc\n" + Closing) << name;
    }
}

TEST_F(KorvanePrintTest, OutputThatIsTheFileToPrintIsAUsageError) {
    const auto input = dir.write("in.txt", "document\r\n");
    std::filesystem::create_hard_link(input, dir.pathOf("hard-link.txt"));
    std::filesystem::create_symlink(input, dir.pathOf("symbolic-link.txt"));
    for (const auto& name : {input, dir.pathOf("hard-link.txt"), dir.pathOf("symbolic-link.txt")}) {
        const ChildOutcome result = run({"-o", name, input});
        EXPECT_EQ(result.status, 2) << name;
        EXPECT_EQ(result.err, "korvane-print: the output " + name +
                                  " is the file to print\nTry 'korvane-print --help'.\n");
        EXPECT_EQ(readWholeFile(input), "document\r\n");
    }
}

TEST_F(KorvanePrintTest, ClosedStandardErrorKeepsTheProgramsWordsOutOfTheOutput) {
    const auto input = dir.write("in.txt", "abc\r\n");
    const ChildOutcome result = run({"-o", output(), input}, {.closeError = true});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(readWholeFile(output()), Opening + Closing + "abc\n" + Closing);
}

struct SignalCase {
    int signal;
    std::string name;
};

void PrintTo(const SignalCase& signalCase, std::ostream* out) {
    *out << signalCase.name;
}

class KorvanePrintSignalTest : public KorvanePrintTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(KorvanePrintSignalTest, SignalDuringAFileJobLeavesNothingAndExitsWith128PlusIt) {
    const auto input = dir.pathOf("in.fifo");
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    ChildProgram program = start({"-o", output(), input});
    ASSERT_TRUE(program.started());
    PipeFeed feed(input);
    ASSERT_TRUE(feed.opened());
    ASSERT_TRUE(feed.send(repeatLine("line\r\n", 100)));
    ASSERT_TRUE(program.signal(GetParam().signal));
    const ChildOutcome result = program.finish(); // the pipe stays open: the job waits for more lines

    EXPECT_EQ(result.status, 128 + GetParam().signal) << result.err;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"in.fifo"});
}

INSTANTIATE_TEST_SUITE_P(Signals, KorvanePrintSignalTest,
                         ::testing::Values(SignalCase{SIGINT, "Interrupt"}, SignalCase{SIGTERM, "Terminate"},
                                           SignalCase{SIGHUP, "HangUp"}),
                         [](const auto& info) { return info.param.name; });

struct FailureCase {
    std::string name;
    std::string input;  // in the test's folder, "in.txt" holding a line
    std::string output; // in the test's folder unless absolute
    std::string firstLine;
    std::string reason;
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class KorvanePrintFailureTest : public KorvanePrintTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KorvanePrintFailureTest, ShowsTheMessageAndThenTheSystemsReason) {
    dir.write("in.txt", "abc\r\n");
    std::filesystem::create_directory(dir.pathOf("folder"));
    const auto& failure = GetParam();
    const auto input = dir.pathOf(failure.input);
    const auto target = failure.output.starts_with('/') ? failure.output : dir.pathOf(failure.output);

    const ChildOutcome result = run({"-o", target, input});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "korvane-print: " +
                  formatMessage(failure.firstLine, failure.firstLine.starts_with("File") ? input : target) +
                  "\nkorvane-print: " + failure.reason + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.pathOf("out.prn")));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, KorvanePrintFailureTest,
    ::testing::Values(
        FailureCase{"MissingFile", "none.txt", "out.prn", "File: %s not exist.", std::strerror(ENOENT)},
        FailureCase{"FolderToPrint", "folder", "out.prn", "File: %s not exist.", std::strerror(EISDIR)},
        FailureCase{"MissingOutputFolder", "in.txt", "no-folder/out.prn", "Error open printer: %s.",
                    std::strerror(ENOENT)},
        FailureCase{"OutputIsAFolder", "in.txt", "folder", "Error open printer: %s.", std::strerror(EISDIR)},
        FailureCase{"FullDevice", "in.txt", "/dev/full", "Error writing to printer: %s.",
                    std::strerror(ENOSPC)}),
    [](const auto& info) { return info.param.name; });

TEST_F(KorvanePrintTest, FailedJobLeavesNoOutputAndShowsTheErrorBoxText) {
    const auto input = dir.write("in.txt", "abc\r\n");
    const auto earlier = dir.write("out.prn", "earlier job");
    WriteLockHolder writer(input);

    const ChildOutcome result = run({"-o", output(), input});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "korvane-print: I/O error 32.\n");
    EXPECT_EQ(readWholeFile(earlier), "earlier job");
}

// A socket passes the existence test but cannot be opened: the reader's refusal gets its reason.
TEST_F(KorvanePrintTest, ReaderFailureShowsTheSystemsReasonToo) {
    const auto input = dir.pathOf("in.socket");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(input.size(), sizeof address.sun_path);
    std::copy(input.begin(), input.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const ChildOutcome result = run({"-o", output(), input});
    ::close(listener);

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "korvane-print: I/O error 31.\nkorvane-print: " + std::string(std::strerror(ENXIO)) + "\n");
    EXPECT_FALSE(std::filesystem::exists(output()));
}

TEST_F(KorvanePrintTest, UsageErrorsExitWithTwo) {
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{}, {"-m", "9", "x"}, {"--codepages", "1:2", "x"}}) {
        const ChildOutcome result = run(arguments);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_TRUE(result.err.starts_with("korvane-print: ")) << result.err;
    }
}

TEST_F(KorvanePrintTest, HelpAndVersionGoToStandardOutput) {
    const ChildOutcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--manual-feed N"), std::string::npos);
    const ChildOutcome version = run({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvane-print " KORVANE_VERSION "\n");
}

} // namespace
} // namespace korvane::test
