#include "integration/program_run.h"
#include "preview/stream_renderer.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace korvane::test {
namespace {

using preview::CharacterTable;

// Lines of words with single blanks, as most letters are; bytes above 0x7F are PC437 letters and
// lines, and ESC R 2 prints [ \ ] @ as the German set's letters.
std::string proseText() {
    std::string text;
    for (int line = 1; line <= 150; ++line) {
        if (line % 9 == 0) {
            text += "\r\n";
            continue;
        }
        text += "Line " + std::to_string(line) +
                " of the ledger: account [4711] balance due \x81\x84\x94 @ " +
                std::string(static_cast<std::size_t>(line % 7 + 1), '\xC4') + " end\r\n";
    }
    return text;
}

// A report with columns and indentation: pdftotext sets its columns by its own rules.
std::string reportText() {
    std::string text = "            QUARTERLY REPORT\r\n\r\n"
                       "Item            Qty     Price    Total\r\n"
                       "--------------  ---  --------  -------\r\n";
    for (int line = 1; line <= 140; ++line) {
        text += "Widget " + std::to_string(line) +
                (line < 10    ? "        "
                 : line < 100 ? "       "
                              : "      ") +
                std::to_string(line % 13) + "     12.50    " + std::to_string(line * 25 % 1000) + ".00\r\n";
    }
    return text + "    indented four\r\n";
}

struct JobCase {
    JobMode mode;
    bool automaticFeed;
    bool prose;
};

std::string caseName(const JobCase& job) {
    return std::string(job.mode.name) + (job.automaticFeed ? "AutomaticFeed" : "ManualFeed") +
           (job.prose ? "Prose" : "Report");
}

void PrintTo(const JobCase& job, std::ostream* out) {
    *out << caseName(job);
}

std::vector<JobCase> allJobCases() {
    std::vector<JobCase> cases;
    for (const JobMode& mode : JobModes) {
        for (const bool automatic : {true, false}) {
            for (const bool prose : {true, false}) {
                cases.push_back({mode, automatic, prose});
            }
        }
    }
    return cases;
}

preview::InterpreterOptions pc437() {
    preview::InterpreterOptions options;
    options.characterTable = CharacterTable::Pc437;
    return options;
}

// Renders the stream in pieces of an odd size, as a spooler hands them over.
std::string renderPdf(const TempDir& folder, const std::string& stream) {
    const std::string pdf = folder.pathOf("job.pdf");
    preview::RenderSettings settings;
    settings.characterTable = CharacterTable::Pc437;
    preview::StreamRenderer renderer(pdf, settings);
    for (std::size_t start = 0; start < stream.size(); start += 997) {
        renderer.write(std::string_view(stream).substr(start, 997));
    }
    renderer.finish();
    return pdf;
}

class KorvaneJobPdf : public testing::TestWithParam<JobCase> {};

TEST_P(KorvaneJobPdf, TextOfEveryPageIsTheGridOfThatPage) {
    const JobCase& job = GetParam();
    const std::string stream =
        jobStream(job.mode.index, job.automaticFeed, job.prose ? proseText() : reportText());
    TempDir folder;
    const PageTexts grid = gridPages(stream, job.mode.pitch, pc437());
    const PageTexts pdf = pdfPages(renderPdf(folder, stream));

    ASSERT_GE(grid.size(), 3u); // the text runs over more than two forms
    if (job.prose) {
        EXPECT_TRUE(samePages(pdf, grid));
    } else {
        EXPECT_TRUE(samePages(collapseBlanks(pdf), collapseBlanks(grid)));
    }
}

INSTANTIATE_TEST_SUITE_P(ModesAndFeeds, KorvaneJobPdf, testing::ValuesIn(allJobCases()),
                         [](const testing::TestParamInfo<JobCase>& info) { return caseName(info.param); });

// A word of the PDF's text and where it starts, in grid cells.
struct PlacedWord {
    int page;
    int row;
    int column;
    std::string text;
    auto operator<=>(const PlacedWord&) const = default;
};

std::string unescapeHtml(std::string text) {
    for (const auto& [entity, character] : std::map<std::string, std::string>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
            text.replace(at, entity.size(), character);
        }
    }
    return text;
}

std::vector<PlacedWord> pdfWords(const std::string& pdf, std::int32_t pitch) {
    const std::string html = outputOf({"pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"});
    constexpr double PointsPerUnit = 72.0 / preview::UnitsPerInch;
    const double printLeft = preview::letterPaper().printLeft * PointsPerUnit;
    const std::regex pattern(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<PlacedWord> words;
    int page = -1;
    for (auto match = std::sregex_iterator(html.begin(), html.end(), pattern);
         match != std::sregex_iterator(); ++match) {
        if (!(*match)[1].matched) {
            ++page;
            continue;
        }
        const double x = std::stod((*match)[1]);
        const double y = std::stod((*match)[2]);
        words.push_back({page, static_cast<int>(std::lround(y / 12)),
                         static_cast<int>(std::lround((x - printLeft) / (pitch * PointsPerUnit))),
                         unescapeHtml((*match)[3])});
    }
    return words;
}

std::vector<PlacedWord> gridWords(const PageTexts& pages) {
    std::vector<PlacedWord> words;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        for (std::size_t row = 0; row < pages[page].size(); ++row) {
            const std::string& line = pages[page][row];
            int column = 0; // counts characters, not bytes
            int start = 0;
            std::string word;
            const auto endWord = [&] {
                if (!word.empty()) {
                    words.push_back({static_cast<int>(page), static_cast<int>(row), start, word});
                }
                word.clear();
            };
            for (const char byte : line) {
                if (byte == ' ') {
                    endWord();
                    ++column;
                    continue;
                }
                if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
                    start = word.empty() ? column : start;
                    ++column;
                }
                word += byte;
            }
            endWord();
        }
    }
    std::sort(words.begin(), words.end());
    return words;
}

class KorvaneJobPdfWords : public testing::TestWithParam<JobMode> {};

// Where pdftotext's layout cannot show it, its word boxes can: every word starts in its column.
TEST_P(KorvaneJobPdfWords, StandInTheirGridCells) {
    const JobMode& mode = GetParam();
    const std::string stream = jobStream(mode.index, true, reportText());
    TempDir folder;
    std::vector<PlacedWord> words = pdfWords(renderPdf(folder, stream), mode.pitch);
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, gridWords(gridPages(stream, mode.pitch, pc437())));
}

INSTANTIATE_TEST_SUITE_P(Modes, KorvaneJobPdfWords, testing::ValuesIn(JobModes),
                         [](const testing::TestParamInfo<JobMode>& info) {
                             return std::string(info.param.name);
                         });

// A solid raster band, 1 x 1/7.5 in at 180 dpi (4,320 dots), is a few strokes of ink in the PDF, not
// a shape per dot (that was 76 KB).
TEST(KorvanePdfDots, SolidRasterBandIsAFewShapes) {
    const TempDir folder;
    const std::string stream = "\x1B.\x00\x14\x14\x18\xB4\x00" + std::string(23 * 24, '\xFF') + "\r\n";
    const std::string pdf = renderPdf(folder, stream);
    EXPECT_LT(std::filesystem::file_size(pdf), 8000u);
}

// ESC p 1 sets each character at its own width in the proportional face, and its text reads back;
// ESC p 0 returns to the grid. Word boxes in points.
TEST(KorvaneProportionalPdf, NarrowLettersTakeLessRoomThanWideOnes) {
    const TempDir folder;
    using namespace std::string_literals;
    const std::string pdf = renderPdf(folder, "\x1Bp\x01iiiii MMMMM\r\n\x1Bp\x00iiiii MMMMM\r\n"s);
    const std::string html = outputOf({"pdftotext", "-bbox", pdf, "-"});
    const std::regex pattern(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<std::pair<std::string, double>> widths;
    for (auto match = std::sregex_iterator(html.begin(), html.end(), pattern);
         match != std::sregex_iterator(); ++match) {
        widths.push_back({(*match)[3], std::stod((*match)[2]) - std::stod((*match)[1])});
    }
    ASSERT_EQ(widths.size(), 4u) << html;
    EXPECT_EQ(widths[0].first, "iiiii");
    EXPECT_EQ(widths[1].first, "MMMMM");
    EXPECT_LT(widths[0].second * 2, widths[1].second) << "proportional";
    EXPECT_NEAR(widths[2].second, 5 * 7.2, 0.5) << "fixed pitch again";
    EXPECT_NEAR(widths[3].second, 5 * 7.2, 0.5) << "fixed pitch again";
}

} // namespace
} // namespace korvane::test
