/*
 * Checks how splitCommandLine cuts one raw command line into its arguments, the program's name
 * first. Each case pairs a line with the list it must give, and one parameterised test compares
 * the two. The cases fix which bytes separate arguments, what quotes do around, inside and in
 * front of an argument, and where the line ends.
 */
#include "ui/command_line.h"

#include <gtest/gtest.h>
#include <ostream>

namespace korvane::ui {
namespace {

struct CommandLineCase {
    const char* name;
    std::string commandLine;
    std::vector<std::string> arguments;
};

// gtest finds this overload through the type's namespace and prints the case's name when a test
// fails, not a dump of the struct's bytes.
void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class SplitCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(SplitCommandLine, GivesTheArgumentsWithTheProgramFirst) {
    EXPECT_EQ(splitCommandLine(GetParam().commandLine), GetParam().arguments);
}

using Args = std::vector<std::string>;

// The control-character literal is in pieces because a hex escape takes every hex digit that
// follows: "\x01a" would be one character. The length 5 keeps the NUL and the b behind it in the
// string, so the case proves that the split stops at the NUL. Where char is signed, bytes above
// 127 are negative, and a bare comparison with the blank would split at them.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLine,
    testing::Values(
        CommandLineCase{"program_only", "korvane.exe", Args{"korvane.exe"}},
        CommandLineCase{"empty", "", Args{}},
        CommandLineCase{"one_argument", "korvane.exe doc.txt", Args{"korvane.exe", "doc.txt"}},
        CommandLineCase{"runs_of_blanks_and_tabs", "  korvane.exe \t  doc.txt   ",
                        Args{"korvane.exe", "doc.txt"}},
        CommandLineCase{"control_characters_separate",
                        std::string("k\x01"
                                    "a\x1F"
                                    "b\n\rc"),
                        Args{"k", "a", "b", "c"}},
        CommandLineCase{"quoted_program_with_blanks", "\"C:\\Program Files\\Korvane\\korvane.exe\" a.txt",
                        Args{"C:\\Program Files\\Korvane\\korvane.exe", "a.txt"}},
        CommandLineCase{"quoted_argument_keeps_blanks", "k \"my doc.txt\"", Args{"k", "my doc.txt"}},
        CommandLineCase{"quotes_inside_an_argument", "k C:\\\"My Documents\"\\a.txt",
                        Args{"k", "C:\\My Documents\\a.txt"}},
        CommandLineCase{"quoted_stretches_join", "k \"a b\"c\"d e\"", Args{"k", "a bcd e"}},
        CommandLineCase{"empty_quotes_at_the_start_are_skipped", "k \"\" doc.txt", Args{"k", "doc.txt"}},
        CommandLineCase{"empty_quotes_before_a_name", "k \"\"doc.txt", Args{"k", "doc.txt"}},
        CommandLineCase{"several_empty_quote_pairs", "k \"\"\"\" \"\"x", Args{"k", "x"}},
        CommandLineCase{"empty_quotes_inside_an_argument", "k a\"\"b", Args{"k", "ab"}},
        CommandLineCase{"unclosed_quote_runs_to_the_end", "k \"my doc.txt", Args{"k", "my doc.txt"}},
        CommandLineCase{"bytes_above_127_are_no_separators", "k \xE4\xF6\xA0x.txt",
                        Args{"k", "\xE4\xF6\xA0x.txt"}},
        CommandLineCase{"nul_ends_the_line", std::string("k a\0b", 5), Args{"k", "a"}}));

} // namespace
} // namespace korvane::ui
