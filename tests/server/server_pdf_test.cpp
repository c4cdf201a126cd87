// korvane-server's PDF printer: each job rendered into its folder, which is checked as korvane-pdf
// checks it.
#include "integration/program_run.h"
#include "pwg_raster_writer.h"
#include "render/render_test_support.h"
#include "test_server.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace korvane::test {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

class ServerPdf : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(pdfFolder());
        ASSERT_EQ(server.run({"add", "-d", "pdf", "-v", "korvane-pdf:" + pdfFolder(), "-m", "korvane-pdf"}),
                  0);
    }

    std::string pdfFolder() const { return server.folder().pathOf("pdfs"); }

    // Prints bytes and waits for the job's end; its id.
    int print(const std::string& printer, const std::string& bytes, const std::string& format,
              const std::string& jobName, const JobAttributes& attributes = {},
              const char* fileName = "job") {
        const Submission submission =
            submitJob(server, printer, server.folder().write(fileName, bytes), format, jobName, attributes);
        EXPECT_EQ(submission.status, IPP_STATUS_OK) << submission.message;
        lastStatus = waitForJobEnd(server, printer, submission.jobId);
        return submission.jobId;
    }

    // The names in the PDF folder, hidden ones too.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(pdfFolder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TestServer server;
    JobStatus lastStatus;
};

// The web page for adding a printer offers a PDF printer in the server's data folder (and opens on a
// machine without a DNS-SD daemon, after another page); a printer added there renders into it.
TEST_F(ServerPdf, WebPageOffersAFolderInTheServersDataFolder) {
    const std::string folder = server.folder().pathOf("home/data/korvane-pdf");
    ASSERT_NE(webPage(server, "/"), ""); // the server once ended at its second page
    const std::string page = webPage(server, "/addprinter");
    ASSERT_NE(page.find("value=\"korvane-pdf:" + folder + "|"), std::string::npos) << page;

    ASSERT_EQ(server.run({"add", "-d", "offered", "-v", "korvane-pdf:" + folder, "-m", "korvane-pdf"}), 0);
    const int job = print("offered", "offered\r\n", "text/plain", "offered");

    EXPECT_EQ(lastStatus.state, IPP_JSTATE_COMPLETED) << lastStatus.message;
    EXPECT_TRUE(fs::is_regular_file(folder + "/job-" + std::to_string(job) + "-offered.pdf"));
}

struct PdfCase {
    std::string name;
    std::string format;
    std::string bytes;
    JobAttributes attributes;
    std::vector<std::string> text; // of the one page
};

void PrintTo(const PdfCase& pdfCase, std::ostream* out) {
    *out << pdfCase.name;
}

class PdfJobs : public ServerPdf, public testing::WithParamInterface<PdfCase> {};

TEST_P(PdfJobs, LeaveOnePdfWithTheJobsText) {
    const int job =
        print("pdf", GetParam().bytes, GetParam().format, "report " + GetParam().name, GetParam().attributes);

    ASSERT_EQ(lastStatus.state, IPP_JSTATE_COMPLETED) << lastStatus.message;
    const std::string pdf = "job-" + std::to_string(job) + "-report_" + GetParam().name + ".pdf";
    ASSERT_EQ(folderNames(), std::vector<std::string>{pdf}) << "nothing else is left in the folder";
    EXPECT_TRUE(samePages(collapseBlanks(pdfPages(pdfFolder() + "/" + pdf)), {GetParam().text}));
}

// Cyrillic and Central European letters in their Windows code pages: the engine converts them to the
// job's DOS code page, whose character table draws them.
INSTANTIATE_TEST_SUITE_P(ServerPdf, PdfJobs,
                         testing::Values(PdfCase{"text_cyrillic",
                                                 "text/plain",
                                                 "First line\r\n\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0\r\n",
                                                 {{"korvane-codepages", "1251:866"}},
                                                 {"First line", "Привет мир"}},
                                         PdfCase{"text_central_european",
                                                 "text/plain",
                                                 "\x8E"
                                                 "lu\x9D"
                                                 "ou\xE8"
                                                 "k\xFD\r\n",
                                                 {{"korvane-codepages", "1250-852"},
                                                  {"korvane-mode", "condensed"}},
                                                 {"Žluťoučký"}},
                                         PdfCase{"raw_escp",
                                                 "application/vnd.cups-raw",
                                                 "\x1B@Raw \x1B"
                                                 "Ebold\x1B"
                                                 "F and \x1B-\x01underlined\x1B-\x00\r\nnext line\r\n"s,
                                                 {},
                                                 {"Raw bold and underlined", "next line"}}),
                         [](const testing::TestParamInfo<PdfCase>& info) { return info.param.name; });

// A hundred numbered lines with Cyrillic in code page 1251.
std::string hundredLines() {
    std::string text;
    for (int line = 1; line <= 100; ++line) {
        text += "Line " + std::to_string(line) + " \xCF\xF0\xE8\xE2\xE5\xF2\r\n";
    }
    return text;
}

// The printer's settings shape the stream as on paper: the manual feed's blank lines make more pages.
TEST_F(ServerPdf, TextJobIsDrawnAsKorvanePrintsStreamWithTheSameSettings) {
    const std::string document = server.folder().write("lines.txt", hundredLines());
    const std::string stream = server.folder().pathOf("expected.prn");
    const ProgramResult printed =
        runProgram({KORVANE_PRINT_PROGRAM, "-q", "-o", stream, "-m", "condensed", "-l", "20", "--manual-feed",
                    "30", "--codepages", "1251:866", document});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::string expected = server.folder().pathOf("expected.pdf");
    const ProgramResult rendered =
        runProgram({KORVANE_RENDER_PROGRAM, "-o", expected, "--charset", "866", stream});
    ASSERT_EQ(rendered.status, 0) << rendered.err;

    const int job = print("pdf", readWholeFile(document), "text/plain", "settings",
                          {{"korvane-mode", "condensed"},
                           {"korvane-page-lines", "20"},
                           {"korvane-feed", "manual"},
                           {"korvane-page-length", "30"},
                           {"korvane-codepages", "1251:866"}});

    ASSERT_EQ(lastStatus.state, IPP_JSTATE_COMPLETED) << lastStatus.message;
    const PageTexts pages = pdfPages(pdfFolder() + "/job-" + std::to_string(job) + "-settings.pdf");
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_TRUE(samePages(pages, pdfPages(expected)));
}

TEST_F(ServerPdf, JobOverTheFoldersLimitAbortsWithoutAFile) {
    ASSERT_EQ(server.run({"add", "-d", "limited", "-v", "korvane-pdf:" + pdfFolder() + "?max-pages=1", "-m",
                          "korvane-pdf"}),
              0);
    print("limited", hundredLines(), "text/plain", "too-long");
    EXPECT_EQ(lastStatus.state, IPP_JSTATE_ABORTED) << lastStatus.message;
    EXPECT_EQ(lastStatus.message.rfind("Cannot render the job to PDF: the job exceeds this queue", 0), 0)
        << lastStatus.message;
    EXPECT_EQ(folderNames(), std::vector<std::string>{}) << "not even a work folder is left";
    // The log writes the reason's apostrophe as \'.
    const std::string log = readWholeFile(server.folder().pathOf("server.log"));
    EXPECT_NE(log.find("Cannot render the job to PDF: the job exceeds this queue"), std::string::npos);
    EXPECT_NE(log.find("limit of 1 pages (max-pages)"), std::string::npos);
}

TEST_F(ServerPdf, ValueThePrinterDoesNotTakeAbortsTheJobWithoutAFile) {
    print("pdf", "text\r\n", "text/plain", "bad-mode", {{"korvane-mode", "bold"}});
    EXPECT_EQ(lastStatus.state, IPP_JSTATE_ABORTED);
    EXPECT_NE(lastStatus.message.find("korvane-mode"), std::string::npos) << lastStatus.message;
    EXPECT_EQ(folderNames(), std::vector<std::string>{});
}

// The darkness of a PDF's first page at 20 pixels an inch: the share of its pixels that are not white.
double inkedShare(const std::string& pdf) {
    const ProgramResult pixels = runProgram({"pdftoppm", "-r", "20", "-gray", "-f", "1", "-l", "1", pdf});
    EXPECT_EQ(pixels.status, 0) << pixels.err;
    // Binary PGM: P5, width, height, maximum, one blank, then a byte a pixel.
    std::size_t at = 0;
    for (int field = 0; field < 4; ++field) {
        at = pixels.out.find_first_of(" \n", at) + 1;
    }
    const std::string_view data = std::string_view(pixels.out).substr(at);
    const auto inked = std::count_if(data.begin(), data.end(),
                                     [](char pixel) { return static_cast<unsigned char>(pixel) < 200; });
    return data.empty() ? 0 : static_cast<double>(inked) / static_cast<double>(data.size());
}

TEST_F(ServerPdf, PictureBecomesAPageOfItsDots) {
    // The upper half of a letter page at the 8-dot mode's resolution black: about half a page inked.
    RasterPage page{960, 792, 120, 72, "black_1", [](int, int y) { return y < 396 ? 255 : 0; }};
    const std::string raster = server.folder().pathOf("half.pwg");
    writePwgRaster(raster, {page});
    const Submission submission =
        submitJob(server, "pdf", raster, "image/pwg-raster", "half", {{"printer-resolution", "120x72dpi"}});
    ASSERT_EQ(submission.status, IPP_STATUS_OK) << submission.message;
    const JobStatus status = waitForJobEnd(server, "pdf", submission.jobId);

    ASSERT_EQ(status.state, IPP_JSTATE_COMPLETED) << status.message;
    const std::string pdf = pdfFolder() + "/job-" + std::to_string(submission.jobId) + "-half.pdf";
    ASSERT_EQ(pdfPages(pdf).size(), 1u);
    const double share = inkedShare(pdf);
    EXPECT_GT(share, 0.35);
    EXPECT_LT(share, 0.65);
}

TEST_F(ServerPdf, FileOrLinkWithTheJobsNameIsNeverReplaced) {
    const int first = print("pdf", "first\r\n", "text/plain", "same");
    ASSERT_EQ(lastStatus.state, IPP_JSTATE_COMPLETED) << lastStatus.message;
    // The next job's name taken by a link to a file elsewhere, which must stay as it is.
    const std::string elsewhere = server.folder().write("elsewhere.txt", "not a PDF");
    const std::string next = "job-" + std::to_string(first + 1) + "-same";
    fs::create_symlink(elsewhere, pdfFolder() + "/" + next + ".pdf");

    const int second = print("pdf", "second\r\n", "text/plain", "same");

    ASSERT_EQ(second, first + 1);
    ASSERT_EQ(lastStatus.state, IPP_JSTATE_COMPLETED) << lastStatus.message;
    EXPECT_EQ(readWholeFile(elsewhere), "not a PDF");
    EXPECT_TRUE(fs::is_symlink(pdfFolder() + "/" + next + ".pdf"));
    EXPECT_TRUE(samePages(pdfPages(pdfFolder() + "/" + next + "-2.pdf"), {{"second"}}));
    EXPECT_TRUE(
        samePages(pdfPages(pdfFolder() + "/job-" + std::to_string(first) + "-same.pdf"), {{"first"}}));
}

// As a korvane-pdf queue does, the printer stops and the job waits until the folder is mended.
TEST_F(ServerPdf, FolderThatIsASymbolicLinkIsNotFollowed) {
    const std::string link = server.folder().pathOf("link");
    fs::create_directory_symlink(pdfFolder(), link);
    ASSERT_EQ(server.run({"add", "-d", "linked", "-v", "korvane-pdf:" + link, "-m", "korvane-pdf"}), 0);

    const Submission submission =
        submitJob(server, "linked", server.folder().write("held.txt", "held\r\n"), "text/plain", "held");
    ASSERT_EQ(submission.status, IPP_STATUS_OK) << submission.message;
    std::this_thread::sleep_for(std::chrono::seconds(2));

    const JobStatus waiting = jobStatus(server, "linked", submission.jobId);
    EXPECT_LT(waiting.state, IPP_JSTATE_CANCELED) << waiting.message;
    EXPECT_NE(printerState(server, "linked").find("stopped"), std::string::npos)
        << printerState(server, "linked");
    EXPECT_EQ(folderNames(), std::vector<std::string>{});
    EXPECT_NE(
        readWholeFile(server.folder().pathOf("server.log")).find("a symbolic link, which is not followed"),
        std::string::npos);
    EXPECT_EQ(cancelJob(server, "linked", submission.jobId), IPP_STATUS_OK);
}

TEST_F(ServerPdf, PrinterOnAnotherDeviceOrEscpPrinterOnAFolderIsRefused) {
    EXPECT_NE(server.run({"add", "-d", "pdf-socket", "-v", "socket://127.0.0.1:9", "-m", "korvane-pdf"}), 0);
    EXPECT_NE(
        server.run({"add", "-d", "escp-folder", "-v", "korvane-pdf:" + pdfFolder(), "-m", "korvane-escp"}),
        0);
    EXPECT_NE(server.run({"add", "-d", "pdf-bad", "-v", "korvane-pdf:" + pdfFolder() + "?paper=legal", "-m",
                          "korvane-pdf"}),
              0);
}

} // namespace
} // namespace korvane::test
