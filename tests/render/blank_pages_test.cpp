#include "preview/stream_renderer.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace korvane::test {
namespace {

std::string renderPdf(const TempDir& folder, const std::string& name, const std::string& stream) {
    const std::string pdf = folder.pathOf(name);
    preview::RenderSettings settings;
    settings.characterTable = preview::CharacterTable::Pc437;
    preview::StreamRenderer renderer(pdf, settings);
    renderer.write(stream);
    renderer.finish();
    return pdf;
}

// "W x H" of every page, as pdfinfo reads them.
std::vector<std::string> pageSizes(const std::string& pdf) {
    const std::string info = outputOf({"pdfinfo", "-f", "1", "-l", "100000", pdf});
    const std::regex pattern(R"(Page +\d+ size: +([0-9.]+ x [0-9.]+) pts)");
    std::vector<std::string> sizes;
    for (auto match = std::sregex_iterator(info.begin(), info.end(), pattern);
         match != std::sregex_iterator(); ++match) {
        sizes.push_back((*match)[1]);
    }
    return sizes;
}

// A form feed on its own was a page of about 460 bytes.
TEST(BlankPages, CostAFewBytesEach) {
    TempDir folder;
    const auto withBlanks = [&](int blanks) {
        const std::string pdf = renderPdf(folder, std::to_string(blanks) + ".pdf",
                                          "first\f" + std::string(blanks, '\f') + "last");
        return static_cast<double>(std::filesystem::file_size(pdf));
    };
    const double perPage = (withBlanks(2010) - withBlanks(10)) / 2000;
    EXPECT_LT(perPage, 16) << "bytes per blank page";
}

TEST(BlankPages, StandInTheirPlacesBetweenPrintedPages) {
    TempDir folder;
    const std::string pdf = renderPdf(folder, "job.pdf", "one\f\f\ftwo\f\f");
    EXPECT_TRUE(samePages(pdfPages(pdf), {{"one"}, {}, {}, {"two"}, {}}));
    EXPECT_EQ(pageSizes(pdf), std::vector<std::string>(5, "612 x 792"));
}

// No page drawn at all: the blank ones alone, cairo's stand-in page left out.
TEST(BlankPages, MakeADocumentOfTheirOwn) {
    TempDir folder;
    const std::string pdf = renderPdf(folder, "job.pdf", "\f\f\f");
    EXPECT_EQ(pageSizes(pdf), std::vector<std::string>(3, "612 x 792"));
    EXPECT_TRUE(samePages(pdfPages(pdf), {{}, {}, {}}));
}

// ESC C 0 12 makes the form 12 in long: the blank page after it is too.
TEST(BlankPages, KeepTheFormLength) {
    TempDir folder;
    using namespace std::string_literals;
    const std::string pdf = renderPdf(folder, "job.pdf",
                                      "a\f\x1B"
                                      "C\x00\x0C\fb\f"s);
    EXPECT_EQ(pageSizes(pdf), (std::vector<std::string>{"612 x 792", "612 x 864", "612 x 864"}));
}

} // namespace
} // namespace korvane::test
