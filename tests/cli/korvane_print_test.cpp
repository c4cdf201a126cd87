#include "support/temp_dir.h"
#include "support/write_lock_holder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace korvane::test {
namespace {

using namespace std::string_literals;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the real korvane-print with the arguments, capturing its output; no shell in between.
class KorvanePrintTest : public ::testing::Test {
protected:
    Outcome run(std::vector<std::string> arguments) const {
        const auto outFile = dir.pathOf(".stdout");
        const auto errFile = dir.pathOf(".stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        arguments.insert(arguments.begin(), KORVANE_PRINT_PATH);
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_t child = -1;
        Outcome result;
        if (posix_spawn(&child, KORVANE_PRINT_PATH, &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            ::waitpid(child, &status, 0);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = readWholeFile(outFile);
        result.err = readWholeFile(errFile);
        std::filesystem::remove(outFile);
        std::filesystem::remove(errFile);
        return result;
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

class KorvanePrintStreamTest : public KorvanePrintTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(KorvanePrintStreamTest, WritesTheExactStream) {
    const auto input = dir.write("in.txt", GetParam().input);
    auto arguments = GetParam().options;
    arguments.insert(arguments.end(), {"-o", output(), input});

    const Outcome result = run(arguments);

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
    const Outcome result = run({"-o", "-", "-q", input});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, Opening + Closing + "abc\n" + Closing);
}

TEST_F(KorvanePrintTest, MissingFileFailsWithTheWindowsMessage) {
    const Outcome result = run({"-o", output(), dir.pathOf("none.txt")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "korvane-print: File: " + dir.pathOf("none.txt") + " not exist.\n");
    EXPECT_FALSE(std::filesystem::exists(output()));
}

TEST_F(KorvanePrintTest, OutputThatCannotBeCreatedFailsLikeAPrinter) {
    const auto input = dir.write("in.txt", "abc");
    const auto target = dir.pathOf("missing-folder/out.prn");
    const Outcome result = run({"-o", target, input});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "korvane-print: Error open printer: " + target + ".\n");
}

TEST_F(KorvanePrintTest, FailedJobLeavesNoOutputAndShowsTheErrorBoxText) {
    const auto input = dir.write("in.txt", "abc\r\n");
    const auto earlier = dir.write("out.prn", "earlier job");
    WriteLockHolder writer(input);

    const Outcome result = run({"-o", output(), input});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "korvane-print: I/O error 32.\n");
    EXPECT_EQ(readWholeFile(earlier), "earlier job");
}

TEST_F(KorvanePrintTest, UsageErrorsExitWithTwo) {
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{}, {"-m", "9", "x"}, {"--codepages", "1:2", "x"}}) {
        const Outcome result = run(arguments);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_TRUE(result.err.starts_with("korvane-print: ")) << result.err;
    }
}

TEST_F(KorvanePrintTest, HelpAndVersionGoToStandardOutput) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--manual-feed N"), std::string::npos);
    const Outcome version = run({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvane-print " KORVANE_VERSION "\n");
}

} // namespace
} // namespace korvane::test
