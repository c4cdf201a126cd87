/*
 * Runs parseRenderOptions over two tables of argument lists. Rows of the first must parse, and the
 * values read, with the output name derived from them, are compared with the row. Rows of the
 * second must throw a UsageError whose text matches to the letter. A new case is a new row; gtest
 * makes a test of it, named after the row.
 */
#include "preview/render_options.h"

#include <gtest/gtest.h>

namespace korvane::preview {
namespace {

struct GoodLine {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string output; // as outputFor gives it
    std::int32_t paperWidth;
    std::optional<CharacterTable> table;
    double resolution;
};

// gtest finds this by argument-dependent lookup and prints the row's name in failures instead of
// the bytes of the struct.
void PrintTo(const GoodLine& line, std::ostream* out) {
    *out << line.name;
}

class RenderOptionsGood : public testing::TestWithParam<GoodLine> {};

TEST_P(RenderOptionsGood, AreRead) {
    const GoodLine& line = GetParam();
    const RenderOptions options = parseRenderOptions(line.arguments);
    EXPECT_EQ(options.input, line.input);
    // Compared through outputFor because a row may give no output option: the name then follows
    // from the input, as "jobs/report.prn" gives "jobs/report.pdf".
    EXPECT_EQ(outputFor(options), line.output);
    EXPECT_EQ(options.settings.paper.width, line.paperWidth);
    EXPECT_EQ(options.settings.characterTable, line.table);
    EXPECT_EQ(options.settings.resolution, line.resolution);
}

// The product is a double that is cut to whole units here, so a width must be a whole number of
// units to match the parsed paper exactly.
constexpr std::int32_t Letter = 8.5 * UnitsPerInch;
constexpr std::int32_t Wide = 14.875 * UnitsPerInch;

// The row's name becomes part of the test's name, so it must be unique in its table and hold no
// blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RenderOptionsGood,
    testing::Values(
        GoodLine{
            "NothingReadsStandardInputIntoAPdfOnStandardOutput", {}, "-", "-", Letter, std::nullopt, 150},
        GoodLine{"AFileGivesAPdfBesideIt",
                 {"jobs/report.prn"},
                 "jobs/report.prn",
                 "jobs/report.pdf",
                 Letter,
                 std::nullopt,
                 150},
        GoodLine{"AFileWithoutExtension", {"job"}, "job", "job.pdf", Letter, std::nullopt, 150},
        GoodLine{"DashIsStandardInput", {"-o", "out.png", "-"}, "-", "out.png", Letter, std::nullopt, 150},
        GoodLine{"EveryOption",
                 {"--paper", "wide", "--charset", "866", "-r", "300", "--output", "x.PDF", "in.prn"},
                 "in.prn",
                 "x.PDF",
                 Wide,
                 CharacterTable::Pc866,
                 300},
        GoodLine{
            "CharsetByName", {"--charset=852", "in"}, "in", "in.pdf", Letter, CharacterTable::Pc852, 150}),
    [](const testing::TestParamInfo<GoodLine>& info) { return std::string(info.param.name); });

struct BadLine {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const BadLine& line, std::ostream* out) {
    *out << line.name;
}

class RenderOptionsBad : public testing::TestWithParam<BadLine> {};

TEST_P(RenderOptionsBad, AreRefusedWithTheReason) {
    const BadLine& line = GetParam();
    try {
        parseRenderOptions(line.arguments);
        // Reached only when nothing was thrown. FAIL returns from the test, and an exception of
        // another type passes the handler by and is reported by gtest as a failure.
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()), line.message);
    }
}

// The messages quote the argument at fault: with two files it is the second, 'b.prn'. A number out
// of range and a word that is no number share one message.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RenderOptionsBad,
    testing::Values(
        BadLine{"UnknownPaper", {"--paper", "legal"}, "unknown paper 'legal' (letter, 12in, a4 or wide)"},
        BadLine{
            "UnknownTable", {"--charset", "1251"}, "unknown character table '1251' (437, 850, 852 or 866)"},
        BadLine{
            "OtherOutputKind", {"-o", "page.jpg"}, "the output must be a .pdf or .png file, not 'page.jpg'"},
        BadLine{"ResolutionTooFine",
                {"-r", "5000"},
                "--resolution needs pixels per inch from 10 to 1200, not '5000'"},
        BadLine{"ResolutionNotANumber",
                {"-r", "high"},
                "--resolution needs pixels per inch from 10 to 1200, not 'high'"},
        BadLine{"TwoFiles", {"a.prn", "b.prn"}, "one file at a time, not 'b.prn'"},
        BadLine{"MissingValue", {"--paper"}, "option --paper needs a value"},
        BadLine{"UnknownOption", {"-x"}, "unknown option -x"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvane::preview
