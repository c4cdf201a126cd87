#include "preview/pdf_backend.h"
#include "printing/work_folder.h"
#include "render_test_support.h"
#include "support/temp_dir.h"

#include <cups/backend.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace korvane::preview {
namespace {

using test::TempDir;

struct UriCase {
    const char* name;
    std::string uri;
    std::string folder;
    std::int32_t paperWidth;
    std::optional<CharacterTable> table;
    bool keepRaw;
};

void PrintTo(const UriCase& uri, std::ostream* out) {
    *out << uri.name;
}

class DeviceUri : public testing::TestWithParam<UriCase> {};

TEST_P(DeviceUri, NamesTheFolderAndTheOptions) {
    const UriCase& uri = GetParam();
    const PdfQueue queue = parseDeviceUri(uri.uri);
    EXPECT_EQ(queue.folder, uri.folder);
    EXPECT_EQ(queue.settings.paper.width, uri.paperWidth);
    EXPECT_EQ(queue.settings.characterTable, uri.table);
    EXPECT_EQ(queue.keepRaw, uri.keepRaw);
}

constexpr std::int32_t Letter = 8.5 * UnitsPerInch;
constexpr std::int32_t A4 = 210 * UnitsPerInch / 25.4 + 0.5;

INSTANTIATE_TEST_SUITE_P(
    Uris, DeviceUri,
    testing::Values(
        UriCase{"Folder", "korvane-pdf:/var/spool/pdf", "/var/spool/pdf", Letter, std::nullopt, false},
        UriCase{"TrailingSlash", "korvane-pdf:/srv/pdf/", "/srv/pdf", Letter, std::nullopt, false},
        UriCase{"EmptyAuthority", "korvane-pdf:///srv/pdf", "/srv/pdf", Letter, std::nullopt, false},
        UriCase{"Options", "korvane-pdf:/srv/pdf?paper=a4&charset=866&prn=yes", "/srv/pdf", A4,
                CharacterTable::Pc866, true},
        // A '?' decoded from %3F is part of the folder's name; only one written as such starts options.
        UriCase{"EncodedQuestionMark", "korvane-pdf:/srv/what%3Fnot?prn=yes", "/srv/what?not", Letter,
                std::nullopt, true},
        // Longer than CUPS's usual 1,024-byte buffers: never cut short.
        UriCase{"LongFolder", "korvane-pdf:/srv/" + std::string(1100, 'f') + "?prn=yes",
                "/srv/" + std::string(1100, 'f'), Letter, std::nullopt, true}),
    [](const testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });

TEST(DeviceUriRefused, ForOtherSchemesHostsMissingFoldersAndUnknownOptions) {
    for (const std::string uri :
         {"file:/tmp/x", "korvane-pdf://host/tmp", "korvane-pdf:relative",
          "korvane-pdf:", "korvane-pdf:/tmp?colour=red", "korvane-pdf:/tmp?paper=legal",
          "korvane-pdf:/tmp?max-pages=0", "korvane-pdf:/tmp?max-pages=-1", "korvane-pdf:/tmp?max-size=1.5",
          "korvane-pdf:/tmp?max-size=99999999999999999999"}) {
        EXPECT_THROW(parseDeviceUri(uri), RenderError) << uri;
    }
}

TEST(SafeFileTitle, KeepsPlainNamesAndTurnsEverythingElseIntoOneUnderscore) {
    const std::pair<std::string, std::string> cases[] = {
        {"report.txt", "report.txt"},
        {"My report: 2026", "My_report_2026"},
        {"../../etc/passwd", "passwd"},
        {"/home/alice/letters/report.txt", "report.txt"},
        {"scripts/demo/sample.txt", "sample.txt"},
        {"..", "untitled"},
        {"/", "untitled"},
        {".hidden", "hidden"},
        {"", "untitled"},
        {"///", "untitled"},
        {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 2026", "2026"},
        {"tab\tand\nnewline", "tab_and_newline"},
        {std::string(200, 'a'), std::string(80, 'a')},
    };
    for (const auto& [title, safe] : cases) {
        EXPECT_EQ(safeFileTitle(title), safe) << title;
    }
}

// A run of the backend with its two output streams caught.
struct BackendRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string contentsOf(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int character; (character = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(character);
    }
    std::fclose(file);
    return text;
}

BackendRun runBackend(const std::vector<std::string>& arguments, const std::string& uri) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    BackendRun run;
    run.status = runPdfBackend(arguments, uri, out, err);
    run.out = contentsOf(out);
    run.err = contentsOf(err);
    return run;
}

TEST(PdfBackend, ListsItsDeviceWhenRunWithoutArguments) {
    const BackendRun run = runBackend({}, "");
    EXPECT_EQ(run.status, CUPS_BACKEND_OK);
    EXPECT_EQ(run.out, "file korvane-pdf \"Unknown\" \"Korvane PDF printer (ESC/P to PDF)\"\n");
}

TEST(PdfBackend, RefusesOtherArgumentCounts) {
    const BackendRun run = runBackend({"1", "user", "title"}, "korvane-pdf:/tmp");
    EXPECT_EQ(run.status, CUPS_BACKEND_FAILED);
    EXPECT_EQ(run.err, "Usage: korvane-pdf job-id user title copies options [file]\n");
}

class PdfBackendJob : public testing::Test {
protected:
    TempDir folder;
    const std::string stream = std::string("\x1BR\x02") + "first page\n\x0C" + "second [page]\n";
    const std::string job = folder.write("job.prn", stream);
    const std::string output = folder.pathOf("out");

    void SetUp() override { std::filesystem::create_directory(output); }
    BackendRun print(const std::string& id, const std::string& title, const std::string& options = {}) {
        return runBackend({id, "alice", title, "1", "", job}, "korvane-pdf:" + output + options);
    }
};

TEST_F(PdfBackendJob, WritesJobNumberAndTitleDotPdfWithThePages) {
    const BackendRun run = print("7", "/home/alice/Q3 report.txt");
    EXPECT_EQ(run.status, CUPS_BACKEND_OK) << run.err;
    const std::string pdf = output + "/job-7-Q3_report.txt.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << run.err;
    EXPECT_TRUE(test::samePages(test::pdfPages(pdf), {{"first page"}, {"second \xC3\x84page\xC3\x9C"}}));
    EXPECT_NE(run.err.find("INFO: Wrote 2 pages to " + output + "/job-7-Q3_report.txt.pdf\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(std::filesystem::directory_iterator(output)->path(), pdf)
        << "nothing else is left in the folder";
}

TEST_F(PdfBackendJob, NeverReplacesAnEarlierJobsFile) {
    ASSERT_EQ(print("1", "same").status, CUPS_BACKEND_OK);
    ASSERT_EQ(print("1", "same").status, CUPS_BACKEND_OK);
    EXPECT_TRUE(std::filesystem::exists(output + "/job-1-same.pdf"));
    EXPECT_TRUE(std::filesystem::exists(output + "/job-1-same-2.pdf"));
}

TEST_F(PdfBackendJob, KeepsTheRawJobBesideThePdfWhenAsked) {
    ASSERT_EQ(print("3", "kept", "?prn=yes").status, CUPS_BACKEND_OK);
    EXPECT_EQ(test::readWholeFile(output + "/job-3-kept.prn"), stream);
    EXPECT_TRUE(std::filesystem::exists(output + "/job-3-kept.pdf"));
}

TEST_F(PdfBackendJob, StopsTheQueueWithAnErrorLineWhenItCannotWriteTheFolder) {
    const std::string missing = folder.pathOf("missing");
    const BackendRun run = runBackend({"4", "alice", "t", "1", "", job}, "korvane-pdf:" + missing);
    EXPECT_EQ(run.status, CUPS_BACKEND_STOP);
    EXPECT_EQ(run.err, "ERROR: Cannot write PDF files to " + missing + ": No such file or directory\n");

    const BackendRun notAFolder = runBackend({"4", "alice", "t", "1", "", job}, "korvane-pdf:" + job);
    EXPECT_EQ(notAFolder.status, CUPS_BACKEND_STOP);
    EXPECT_EQ(notAFolder.err, "ERROR: Cannot write PDF files to " + job + ": not a folder\n");

    const std::string link = folder.pathOf("link");
    std::filesystem::create_directory_symlink(output, link);
    const BackendRun linked = runBackend({"4", "alice", "t", "1", "", job}, "korvane-pdf:" + link);
    EXPECT_EQ(linked.status, CUPS_BACKEND_STOP);
    EXPECT_EQ(linked.err,
              "ERROR: Cannot write PDF files to " + link + ": a symbolic link, which is not followed\n");
    EXPECT_TRUE(std::filesystem::is_empty(output));
}

TEST_F(PdfBackendJob, StopsTheQueueForABadDeviceUri) {
    const BackendRun run =
        runBackend({"4", "alice", "t", "1", "", job}, "korvane-pdf:" + output + "?paper=legal");
    EXPECT_EQ(run.status, CUPS_BACKEND_STOP);
    EXPECT_EQ(run.err.rfind("ERROR: unknown device URI option 'paper=legal'", 0), 0u) << run.err;
}

struct LimitCase {
    std::string name;
    std::string options;
    std::string job; // the bytes of the job
    std::string reason;
};

void PrintTo(const LimitCase& limit, std::ostream* out) {
    *out << limit.name;
}

class PdfBackendLimit : public PdfBackendJob, public testing::WithParamInterface<LimitCase> {};

// Any user may print on the queue: one job must not fill the disk. Such a job can never succeed, so
// it is cancelled and the queue goes on.
TEST_P(PdfBackendLimit, CancelsAJobOverTheQueuesLimitAndLeavesNothing) {
    const LimitCase& limit = GetParam();
    const std::string input = folder.write("large.prn", limit.job);
    const BackendRun run =
        runBackend({"6", "alice", "large", "1", "", input}, "korvane-pdf:" + output + limit.options);
    EXPECT_EQ(run.status, CUPS_BACKEND_CANCEL);
    EXPECT_EQ(run.err, "INFO: Rendering job 6\nERROR: Cannot render the job to PDF: " + limit.reason + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(output));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PdfBackendLimit,
    testing::Values(LimitCase{"Pages", "?max-pages=3&prn=yes", std::string(4, '\f'),
                              "the job exceeds this queue's limit of 3 pages (max-pages)"},
                    LimitCase{"PagesAtTheEnd", "?max-pages=3", "1\f2\f3\ffour",
                              "the job exceeds this queue's limit of 3 pages (max-pages)"},
                    LimitCase{"Size", "?max-size=1&prn=yes", std::string((1 << 20) + 1, '\0'),
                              "the job exceeds this queue's limit of 1 MB (max-size)"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PdfBackendJob, TakesAJobAtItsLimits) {
    const std::string input = folder.write("three.prn", "1\f2\f3\f");
    const BackendRun run =
        runBackend({"8", "alice", "three", "1", "", input}, "korvane-pdf:" + output + "?max-pages=3");
    EXPECT_EQ(run.status, CUPS_BACKEND_OK) << run.err;
    EXPECT_TRUE(std::filesystem::exists(output + "/job-8-three.pdf"));
}

TEST_F(PdfBackendJob, ClearsTheFilesOfKilledJobsButNotThoseOfRunningOnes) {
    const std::string stale = output + "/.korvane-job-Ab12Cd";
    std::filesystem::create_directory(stale);
    folder.write("out/.korvane-job-Ab12Cd/job.pdf", "half a PDF");
    const WorkFolder running(output);
    const std::string runningFile = running.pathOf("job.pdf");
    folder.write(runningFile.substr(folder.path().string().size() + 1), "a PDF being written");

    ASSERT_EQ(print("9", "next").status, CUPS_BACKEND_OK);

    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(runningFile));
    EXPECT_TRUE(std::filesystem::exists(output + "/job-9-next.pdf"));
}

TEST_F(PdfBackendJob, FailsTheJobItCannotReadAndLeavesNothing) {
    const BackendRun run =
        runBackend({"5", "alice", "t", "1", "", folder.pathOf("gone.prn")}, "korvane-pdf:" + output);
    EXPECT_EQ(run.status, CUPS_BACKEND_FAILED);
    EXPECT_EQ(run.err.rfind("ERROR: Cannot render the job to PDF: ", 0), 0u) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(output));
}

} // namespace
} // namespace korvane::preview
