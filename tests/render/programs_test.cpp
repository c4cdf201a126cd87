#include "integration/program_run.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const std::string Render = KORVANE_RENDER_PROGRAM;
const std::string Print = KORVANE_PRINT_PROGRAM;

// Three forms' worth of lines.
std::string longText() {
    std::string text;
    for (int line = 1; line <= 150; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    return text;
}

TEST(KorvaneRender, RendersAFileIntoAPdfBesideIt) {
    TempDir folder;
    const std::string stream = jobStream(0, true, longText());
    const std::string prn = folder.write("job.prn", stream);

    const ProgramResult result = runProgram({Render, "--charset", "437", prn});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "Pages: 3\n");
    EXPECT_TRUE(samePages(pdfPages(folder.pathOf("job.pdf")), gridPages(stream, preview::UnitsPerInch / 10)));
}

TEST(KorvaneRender, WritesOnePngPerPage) {
    TempDir folder;
    const std::string prn = folder.write("job.prn", jobStream(2, true, longText()));

    const ProgramResult result = runProgram({Render, "-r", "30", "-o", folder.pathOf("page.png"), prn});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "Pages: 3\n");
    for (const char* name : {"page-1.png", "page-2.png", "page-3.png"}) {
        EXPECT_EQ(readWholeFile(folder.pathOf(name)).substr(0, 8), "\x89PNG\r\n\x1A\n") << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.pathOf("page-4.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.pathOf("page.png")));
}

TEST(KorvaneRender, ReadsStandardInputAndWritesThePdfToStandardOutput) {
    TempDir folder;
    const std::string prn = folder.write("job.prn", jobStream(1, false, longText()));

    const ProgramResult result =
        runProgram({"sh", "-c", "\"$0\" <\"$1\" >\"$2\"", Render, prn, folder.pathOf("out.pdf")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readWholeFile(folder.pathOf("out.pdf")).substr(0, 5), "%PDF-");
}

TEST(KorvaneRender, GivesAnEmptyStreamOneBlankPageOfItsPaper) {
    TempDir folder;
    const std::string prn = folder.write("empty.prn", "");

    const ProgramResult result = runProgram({Render, "--paper", "a4", "-o", folder.pathOf("empty.pdf"), prn});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "Pages: 0\n");
    const std::string info = outputOf({"pdfinfo", folder.pathOf("empty.pdf")});
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
}

TEST(KorvaneRender, ReportsAFileItCannotReadAndLeavesNoOutput) {
    TempDir folder;
    const ProgramResult result =
        runProgram({Render, "-o", folder.pathOf("out.pdf"), folder.pathOf("missing.prn")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "korvane-render: " + folder.pathOf("missing.prn") + ": No such file or directory\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(KorvaneRender, ReportsAnOutputThatCannotBeWritten) {
    TempDir folder;
    const std::string prn = folder.write("job.prn", "text\n");
    const ProgramResult result = runProgram({"sh", "-c", "\"$0\" <\"$1\" >/dev/full", Render, prn});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "korvane-render: standard output: No space left on device\n");
}

TEST(KorvaneRender, ExplainsAUsageError) {
    const ProgramResult result = runProgram({Render, "--paper", "legal", "x.prn"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "korvane-render: unknown paper 'legal' (letter, 12in, a4 or wide)\n"
                          "Try 'korvane-render --help'.\n");
}

TEST(KorvaneRender, RefusesAnOutputThatIsItsInputUnderAnyName) {
    TempDir folder;
    const std::string input = folder.write("s.pdf", "stream\r\n");
    std::filesystem::create_hard_link(input, folder.pathOf("hard-link.pdf"));
    std::filesystem::create_symlink(input, folder.pathOf("symbolic-link.pdf"));
    const std::vector<std::vector<std::string>> calls = {{"-o", input, input},
                                                         {"-o", folder.pathOf("hard-link.pdf"), input},
                                                         {"-o", folder.pathOf("symbolic-link.pdf"), input},
                                                         {input}}; // the PDF beside s.pdf is s.pdf
    for (const std::vector<std::string>& call : calls) {
        std::vector<std::string> command = {Render};
        command.insert(command.end(), call.begin(), call.end());
        const ProgramResult result = runProgram(command);
        const std::string output = call.size() == 3 ? call[1] : input;
        EXPECT_EQ(result.status, 2) << output;
        EXPECT_EQ(result.err, "korvane-render: the output " + output +
                                  " is the file to render\nTry 'korvane-render --help'.\n");
        EXPECT_EQ(readWholeFile(input), "stream\r\n") << output;
    }
}

// The preview shows what the printer would make of the very bytes the job sends.
TEST(KorvanePrintPreview, RendersTheJobsOwnStream) {
    TempDir folder;
    const std::string text = folder.write("letter.txt", longText());
    const std::vector<std::string> job = {"--no-convert", "--codepages",   "1252:850", "-m",
                                          "condensed",    "--manual-feed", "70"};

    std::vector<std::string> preview = {Print, "--preview", folder.pathOf("preview.pdf")};
    preview.insert(preview.end(), job.begin(), job.end());
    preview.push_back(text);
    const ProgramResult previewed = runProgram(preview);
    EXPECT_EQ(previewed.status, 0) << previewed.err;

    std::vector<std::string> raw = {Print, "-o", folder.pathOf("job.prn")};
    raw.insert(raw.end(), job.begin(), job.end());
    raw.push_back(text);
    ASSERT_EQ(runProgram(raw).status, 0);
    const ProgramResult rendered =
        runProgram({Render, "--charset", "850", "-o", folder.pathOf("job.pdf"), folder.pathOf("job.prn")});
    ASSERT_EQ(rendered.status, 0) << rendered.err;

    const PageTexts previewPages = pdfPages(folder.pathOf("preview.pdf"));
    EXPECT_GE(previewPages.size(), 3u);
    EXPECT_TRUE(samePages(previewPages, pdfPages(folder.pathOf("job.pdf"))));
}

TEST(KorvanePrintPreview, RefusesAnOutputThatIsNeitherPdfNorPng) {
    const ProgramResult result = runProgram({Print, "--preview", "out.txt", "in.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "korvane-print: --preview needs a .pdf or .png file name, not 'out.txt'\n"
                          "Try 'korvane-print --help'.\n");
}

} // namespace
} // namespace korvane::test
