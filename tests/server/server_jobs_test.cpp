// korvane-server with real printers: a file printer and a network printer at a raw-printer listener.
#include "integration/program_run.h"
#include "pwg_raster_writer.h"
#include "test_server.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace korvane::test {
namespace {

using namespace std::string_literals;

class ServerJobs : public testing::Test {
protected:
    static void SetUpTestSuite() { server = new TestServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // Prints a file and waits for its end; the job's status when it ended.
    static JobStatus print(const std::string& printer, const std::string& fileName, const std::string& format,
                           const std::string& jobName, const JobAttributes& attributes = {}) {
        const Submission submission = submitJob(*server, printer, fileName, format, jobName, attributes);
        EXPECT_EQ(submission.status, IPP_STATUS_OK) << submission.message;
        return waitForJobEnd(*server, printer, submission.jobId);
    }

    static TestServer* server;
    TempDir folder;
};
TestServer* ServerJobs::server = nullptr;

// Three pages of 66 lines and more, blank lines, and Cyrillic in code page 1251 to convert.
std::string textDocument() {
    std::string text;
    for (int line = 1; line <= 150; ++line) {
        text +=
            line % 9 == 0 ? "\r\n"s : "Line " + std::to_string(line) + " \xCF\xF0\xE8\xE2\xE5\xF2 \xB9\r\n";
    }
    return text;
}

struct TextCase {
    std::string name;
    std::vector<std::string> korvanePrintOptions;
    JobAttributes attributes;
};

void PrintTo(const TextCase& textCase, std::ostream* out) {
    *out << textCase.name;
}

class TextJobs : public ServerJobs, public testing::WithParamInterface<TextCase> {};

TEST_P(TextJobs, ArriveAsKorvanePrintWritesThem) {
    const std::string document = folder.write("document.txt", textDocument());
    std::vector<std::string> command{KORVANE_PRINT_PROGRAM, "-q", "-o", folder.pathOf("expected.prn")};
    command.insert(command.end(), GetParam().korvanePrintOptions.begin(),
                   GetParam().korvanePrintOptions.end());
    command.push_back(document);
    const ProgramResult expected = runProgram(command);
    ASSERT_EQ(expected.status, 0) << expected.err;

    const std::string jobName = "text-" + GetParam().name;
    const JobStatus status = print("file", document, "text/plain", jobName, GetParam().attributes);

    EXPECT_EQ(status.state, IPP_JSTATE_COMPLETED) << status.message;
    EXPECT_EQ(server->fileOutput(jobName), readWholeFile(folder.pathOf("expected.prn")));
}

INSTANTIATE_TEST_SUITE_P(
    ServerJobs, TextJobs,
    testing::Values(
        TextCase{"standard_automatic",
                 {"-m", "standard", "--codepages", "1251:866"},
                 {{"korvane-mode", "standard"}, {"korvane-codepages", "1251:866"}}},
        TextCase{"standard_elite_automatic_short_pages",
                 {"-m", "standard-elite", "-l", "20", "--codepages", "1251:866"},
                 {{"korvane-mode", "standard-elite"},
                  {"korvane-page-lines", "20"},
                  {"korvane-codepages", "1251:866"}}},
        TextCase{"condensed_manual",
                 {"-m", "condensed", "--manual-feed", "30", "--codepages", "1251:866"},
                 {{"korvane-mode", "condensed"},
                  {"korvane-feed", "manual"},
                  {"korvane-page-length", "30"},
                  {"korvane-codepages", "1251:866"}}},
        TextCase{"condensed_elite_manual_long_pages",
                 {"-m", "condensed-elite", "-l", "80", "--manual-feed", "72", "--codepages", "1251:866"},
                 {{"korvane-mode", "condensed-elite"},
                  {"korvane-page-lines", "80"},
                  {"korvane-feed", "manual"},
                  {"korvane-page-length", "72"},
                  {"korvane-codepages", "1251:866"}}},
        TextCase{"unconverted", {"--no-convert"}, {{"korvane-convert", "false"}}},
        TextCase{"other_code_pages", {"--codepages", "1250:852"}, {{"korvane-codepages", "1250-852"}}}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST_F(ServerJobs, RawJobArrivesUnchanged) {
    std::string bytes = "\x1B@\x1B"s + "x1raw";
    for (int byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    const std::string before = server->socketOutput();
    for (const char* format : {"application/vnd.cups-raw", "application/octet-stream"}) {
        const JobStatus status = print("socket", folder.write("raw.prn", bytes), format, "raw");
        EXPECT_EQ(status.state, IPP_JSTATE_COMPLETED) << format << ": " << status.message;
    }
    const std::string expected = before + bytes + bytes;
    EXPECT_EQ(server->waitForSocketOutput(expected.size()), expected);
}

TEST_F(ServerJobs, RasterArrivesAsBitImageOfItsDots) {
    // Two columns of dots at the 8-dot mode's own resolution: a full one and one with every other dot.
    RasterPage page{16, 8,         120,
                    72, "black_1", [](int x, int y) { return x == 0 || (x == 2 && y % 2 == 0) ? 255 : 0; }};
    const std::string fileName = folder.pathOf("dots.pwg");
    writePwgRaster(fileName, {page});

    // A client renders at the resolution it asks for.
    const JobStatus status =
        print("file", fileName, "image/pwg-raster", "raster-dots", {{"printer-resolution", "120x72dpi"}});

    EXPECT_EQ(status.state, IPP_JSTATE_COMPLETED) << status.message;
    EXPECT_EQ(server->fileOutput("raster-dots"), "\x1B@\x1B*\x01\x03\x00\xFF\x00\xAA\r\f"s);
}

TEST_F(ServerJobs, TwentyFourPinPrinterGetsTheTwentyFourDotMode) {
    RasterPage page{4, 24, 180, 180, "black_1", [](int x, int y) { return x == 1 && y == 23 ? 255 : 0; }};
    const std::string fileName = folder.pathOf("dots24.pwg");
    writePwgRaster(fileName, {page});

    const JobStatus status = print("file", fileName, "image/pwg-raster", "raster-24",
                                   {{"korvane-pins", "24"}, {"printer-resolution", "180dpi"}});

    EXPECT_EQ(status.state, IPP_JSTATE_COMPLETED) << status.message;
    EXPECT_EQ(server->fileOutput("raster-24"), "\x1B@\x1B*\x27\x02\x00\x00\x00\x00\x00\x00\x01\r\f"s);
}

// Each address the printer gives has its own security and authentication value, as IPP wants.
TEST_F(ServerJobs, EveryPrinterAddressHasItsSecurity) {
    const std::vector<std::string> addresses = printerAttribute(*server, "file", "printer-uri-supported");
    ASSERT_FALSE(addresses.empty());
    std::vector<std::string> expected;
    for (const std::string& address : addresses) {
        expected.push_back(address.starts_with("ipps:") ? "tls" : "none");
    }
    EXPECT_EQ(printerAttribute(*server, "file", "uri-security-supported"), expected);
    EXPECT_EQ(printerAttribute(*server, "file", "uri-authentication-supported").size(), addresses.size());
}

TEST_F(ServerJobs, PrinterAddedWhileTheServerRunsCanBeModifiedAndDeleted) {
    ASSERT_EQ(server->run(
                  {"add", "-d", "added-now", "-v", "file://" + folder.path().string(), "-m", "korvane-escp"}),
              0);
    EXPECT_EQ(server->run({"modify", "-d", "added-now", "-o", "korvane-mode-default=condensed"}), 0);
    EXPECT_EQ(printerAttribute(*server, "added-now", "korvane-mode-default"),
              std::vector<std::string>{"condensed"});
    EXPECT_EQ(server->run({"delete", "-d", "added-now"}), 0);
    EXPECT_TRUE(printerAttribute(*server, "added-now", "printer-name").empty());
}

struct FormatCase {
    std::string name;
    std::string declaredFormat;
};

void PrintTo(const FormatCase& formatCase, std::ostream* out) {
    *out << formatCase.name;
}

class RefusedFormats : public ServerJobs, public testing::WithParamInterface<FormatCase> {};

// A PDF, declared as such or left to the printer to recognise, is refused when the job is created.
TEST_P(RefusedFormats, AreRefusedWhenTheJobIsCreated) {
    const std::string jobName = "refused-" + GetParam().name;
    const Submission submission =
        submitJob(*server, "file", folder.write("doc.pdf", "%PDF-1.4\n"), GetParam().declaredFormat, jobName);
    EXPECT_EQ(submission.status, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED) << submission.message;
    EXPECT_EQ(submission.jobId, 0);
    EXPECT_FALSE(std::filesystem::exists(server->folder().pathOf("file-out/" + jobName + ".prn")));
}

INSTANTIATE_TEST_SUITE_P(ServerJobs, RefusedFormats,
                         testing::Values(FormatCase{"declared", "application/pdf"},
                                         FormatCase{"recognised", "application/octet-stream"}),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST_F(ServerJobs, ValueThePrinterDoesNotTakeAbortsTheJobWithTheReason) {
    const JobStatus status = print("file", folder.write("short.txt", "text\r\n"), "text/plain", "bad-mode",
                                   {{"korvane-mode", "bold"}});
    EXPECT_EQ(status.state, IPP_JSTATE_ABORTED);
    EXPECT_NE(status.message.find("korvane-mode"), std::string::npos) << status.message;
    EXPECT_EQ(server->fileOutput("bad-mode"), ""); // the file printer makes the file when the job starts
}

// A file printer's folder keeps a file for every job: a job named as an earlier one gets the next free
// name, made of the job's name as PAPPL makes it fit for a file.
TEST_F(ServerJobs, JobsOfOneNameEachKeepAFileOfTheirOwn) {
    const std::vector<std::pair<std::string, std::string>> names = {{"same-name", "same-name"},
                                                                    {"a/b \xC3\xA9", "a_b __"}};
    for (const auto& [jobName, fileName] : names) {
        for (const char* bytes : {"first\r\n", "second\r\n", "third\r\n"}) {
            const JobStatus status =
                print("file", folder.write("raw.prn", bytes), "application/vnd.cups-raw", jobName);
            EXPECT_EQ(status.state, IPP_JSTATE_COMPLETED) << status.message;
        }
        EXPECT_EQ(server->fileOutput(fileName), "first\r\n") << jobName;
        EXPECT_EQ(server->fileOutput(fileName + "-2"), "second\r\n") << jobName;
        EXPECT_EQ(server->fileOutput(fileName + "-3"), "third\r\n") << jobName;
    }
}

} // namespace
} // namespace korvane::test
