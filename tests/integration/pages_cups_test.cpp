/*
 * Runs the korvane-print program against a private CUPS scheduler and checks the bytes that arrive
 * in each queue. The fixture starts the scheduler once per test suite, while the settings folder
 * and the input job belong to one test. A test counts the jobs already printed, prints, and takes
 * the last job once the count has grown by one. Rendered jobs are turned back into text with PDF
 * tools and compared with the text grid of the raw stream for the same input. The last tests check
 * the installed MIME rules and the filter through cupsfilter and lp.
 */
#include "printing/printer_preferences.h"
#include "private_scheduler.h"
#include "program_run.h"
#include "render/render_test_support.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace korvane::test {
namespace {

const std::string Program = KORVANE_PRINT_PROGRAM;
const std::string PpdDir = KORVANE_PPD_DIR;

// Raw queues (A4 and Letter paper), a driver queue that prints PDF as it is, one that takes plain text
// only; the ESC/P filter and its MIME rules installed as a package installs them.
class PagesOnCups : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, because starting a scheduler is slow next to
    // a print. Tests of one suite therefore share queues and their printed jobs, and must compare
    // with a count taken beforehand instead of expecting an empty queue.
    static void SetUpTestSuite() {
        scheduler = new PrivateScheduler({"RawA4", "RawLetter", "Laser", "TextOnly"}, {},
                                         {"--ppd", "Laser=" + PpdDir + "/pdf-printer.ppd", "--ppd",
                                          "TextOnly=" + PpdDir + "/text-only.ppd", "--filter",
                                          KORVANE_ESCP_FILTER, "--mime", KORVANE_MIME_DIR "/korvane.types",
                                          "--mime", KORVANE_MIME_DIR "/korvane.convs"});
        // Only RawA4 gets a default paper here. RawLetter is left as created, and the sheet test
        // expects 612 x 792 points from it.
        scheduler->administer({"lpadmin", "-p", "RawA4", "-o", "media-default=iso_a4_210x297mm"});
    }
    static void TearDownTestSuite() {
        // Deleting the scheduler also stops it. The pointer is cleared because the next suite
        // derived from this fixture sets it again.
        delete scheduler;
        scheduler = nullptr;
    }

    // korvane-print with a settings folder of this test's own.
    ProgramResult print(std::vector<std::string> arguments) const {
        // The fixed options go in front, so the test's own arguments come last on the command
        // line.
        arguments.insert(arguments.begin(),
                         {Program, "-H", scheduler->server(), "--no-convert", "--codepages", "1251:866"});
        return runProgram(arguments, {"XDG_CONFIG_HOME=" + config});
    }

    // The job's raw stream, as korvane-print writes it for a raw queue.
    std::string rawStream(const std::string& file) const {
        // Needs no scheduler, since -o sends the stream to a file. The code page options are the
        // same as in print(), otherwise the bytes could not be compared with those a queue
        // received.
        const std::string out = folder.pathOf("stream.prn");
        EXPECT_EQ(runProgram({Program, "--no-convert", "--codepages", "1251:866", "-o", out, file}).status,
                  0);
        return readWholeFile(out);
    }

    // Prints and returns what the queue received.
    std::string printed(const std::string& queue, const std::vector<std::string>& arguments) const {
        // Must be read before printing. With 3 jobs there already, the wait below is for 4 and the
        // last of them is the new one.
        const std::size_t before = scheduler->printedJobs(queue).size();
        std::vector<std::string> all{"-P", queue};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const ProgramResult result = print(all);
        EXPECT_EQ(result.status, 0) << result.err;
        return scheduler->waitForJobs(queue, before + 1).back();
    }

    // The name is the same on each call, so finish reading one PDF before saving the next.
    std::string savedPdf(const std::string& bytes) const { return folder.write("received.pdf", bytes); }

    // Static because the suite set-up fills it before a fixture object exists. The members below
    // are made anew for each test, and folder must stay declared before config and input, whose
    // initialisers use it.
    static PrivateScheduler* scheduler;
    TempDir folder;
    const std::string config = folder.pathOf("config");
    // Two form pages of box drawing and Cyrillic in code page 866, and a third line on its own page.
    const std::string input = [this] {
        std::string text;
        for (int line = 0; line < 67; ++line) {
            text += "\xC9\xCD\xBB \x8F\xE0\xA8\xA2\xA5\xE2 line " + std::to_string(line + 1) + "\r\n";
        }
        return folder.write("job.txt", text);
    }();
};

PrivateScheduler* PagesOnCups::scheduler = nullptr;

// Returns the value of one line of pdfinfo's output, or an empty text when the field is missing.
// For "Pages:   2" the cut starts after the colon and ends before the line break, and collapsing
// the blanks leaves "2".
std::string pdfInfo(const std::string& pdf, const std::string& field) {
    const std::string info = outputOf({"pdfinfo", pdf});
    const auto at = info.find(field + ":");
    return at == std::string::npos ? ""
                                   : collapseBlanks(info.substr(at + field.size() + 1,
                                                                info.find('\n', at) - at - field.size() - 1));
}

// The text grid of a stream in code page 866, the table the jobs here are printed with.
PageTexts grid866(const std::string& stream) {
    // The column width is a tenth of an inch, and the table has to agree with the 866 in the
    // --codepages option, or the Cyrillic and the boxes would decode to other characters.
    return gridPages(stream, preview::UnitsPerInch / 10,
                     {preview::letterPaper(), *preview::characterTableByNumber(866)});
}

// The page size is the text pdfinfo prints, in points of 1/72 inch: A4 is 210 / 25.4 * 72 =
// 595.276 wide, and Letter is 8.5 * 72 = 612.
struct SheetCase {
    const char* queue;
    const char* pageSize;
};

class RenderedSheets : public PagesOnCups, public ::testing::WithParamInterface<SheetCase> {};

// Prints the input rendered and also makes its raw stream, then expects the same text on the same
// pages from both. Blanks are collapsed on both sides, so the widths of gaps are not compared.
TEST_P(RenderedSheets, QueueReceivesAPdfWithTheGridOneSheetPerFormPage) {
    const std::string received = printed(GetParam().queue, {"--render", input});

    // Stops here if the queue got something else, since the PDF tools below would only fail with
    // less telling messages.
    ASSERT_TRUE(received.starts_with("%PDF-")) << received.substr(0, 20);
    const std::string pdf = savedPdf(received);
    EXPECT_EQ(pdfInfo(pdf, "Pages"), "2");
    EXPECT_EQ(pdfInfo(pdf, "Page size"), GetParam().pageSize);
    const PageTexts grid = grid866(rawStream(input));
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_TRUE(samePages(collapseBlanks(pdfPages(pdf)), collapseBlanks(grid)));
    // The comparison above would also pass if both sides decoded the bytes by the same wrong
    // table. This literal line would not.
    EXPECT_EQ(pdfPages(pdf)[0][0], "╔═╗ Привет line 1");
}

INSTANTIATE_TEST_SUITE_P(Papers, RenderedSheets,
                         ::testing::Values(SheetCase{"RawA4", "595.276 x 841.89 pts (A4)"},
                                           SheetCase{"RawLetter", "612 x 792 pts (letter)"}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) {
                             return std::string(info.param.queue);
                         });

// The second identical print shows that the first run left the saved choice in place. --raw then
// overrides it for one run, and RawA4 shows that the choice is kept per printer.
TEST_F(PagesOnCups, RememberedChoiceHoldsInEveryRunUntilTheCommandLineSaysOtherwise) {
    PrinterPreferencesStore(config + "/korvane").save("RawLetter", {PrintAs::Pages, 0, 0});

    EXPECT_TRUE(printed("RawLetter", {input}).starts_with("%PDF-"));
    EXPECT_TRUE(printed("RawLetter", {input}).starts_with("%PDF-"));
    EXPECT_EQ(printed("RawLetter", {"--raw", input}), rawStream(input));
    EXPECT_EQ(printed("RawA4", {input}), rawStream(input)) << "another printer keeps the default";
}

// Prints the same input with the saved offset and with --offset 0,0. The saved 25.4 mm is one
// inch, so the first word has to lie 72 points further right, give or take half a point.
TEST_F(PagesOnCups, RememberedOffsetMovesThePagesUnlessOffsetIsGiven) {
    PrinterPreferencesStore(config + "/korvane").save("RawLetter", {PrintAs::Pages, 25.4, 0});
    auto firstWordLeft = [&](const std::string& received) {
        // The option -l 1 limits the output to the first page, so the first xMin found belongs to
        // its first word. The number starts 6 characters on, after xMin=", and stod stops at the
        // closing quote. Without a word both calls give -1, and their difference of 0 fails the
        // test.
        const std::string box = outputOf({"pdftotext", "-bbox", "-l", "1", savedPdf(received), "-"});
        const auto at = box.find("xMin=\"");
        return at == std::string::npos ? -1.0 : std::stod(box.substr(at + 6));
    };
    const double remembered = firstWordLeft(printed("RawLetter", {input}));
    const double given = firstWordLeft(printed("RawLetter", {"--offset", "0,0", input}));
    EXPECT_NEAR(remembered - given, 72, 0.5);
}

// One way to spoil the settings file. make is a plain function pointer, so its lambdas cannot
// capture anything and get the path as an argument.
struct DamagedStore {
    const char* name;
    const char* messageEnd; // after the settings file's name
    void (*make)(const std::string& file);
};

class DamagedSettings : public PagesOnCups, public ::testing::WithParamInterface<DamagedStore> {};

// Spoiled settings must not stop a print: the job succeeds, one warning line comes first, and the
// queue gets the same bytes as with no settings.
TEST_P(DamagedSettings, SayWhyAndPrintTheDefaultRawBytes) {
    std::filesystem::create_directories(config + "/korvane");
    GetParam().make(config + "/korvane/printers.conf");
    const std::size_t before = scheduler->printedJobs("RawLetter").size();

    const ProgramResult result = print({"-P", "RawLetter", input});

    EXPECT_EQ(result.status, 0);
    const std::string file = config + "/korvane/printers.conf";
    // Takes the first line with its line break. If there is no line break, npos + 1 wraps to 0 and
    // the warning is empty, which fails the check below.
    const std::string warning = result.err.substr(0, result.err.find('\n') + 1);
    // The wording differs by cause: contents that do not parse are "damaged", while a file that
    // cannot be read at all is reported with the system's reason.
    EXPECT_TRUE(warning == "korvane-print: the printer settings in " + file + GetParam().messageEnd ||
                warning == "korvane-print: cannot read the printer settings " + file + GetParam().messageEnd)
        << result.err;
    EXPECT_TRUE(result.err.substr(warning.size()).starts_with("Pages: ")) << result.err;
    EXPECT_EQ(scheduler->waitForJobs("RawLetter", before + 1).back(), rawStream(input));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, DamagedSettings,
    ::testing::Values(DamagedStore{"Garbage", " are damaged (line 1), the defaults are used\n",
                                   [](const std::string& file) {
                                       std::ofstream(file) << "RawLetter=pages\n";
                                   }},
                      DamagedStore{"Folder", " (Is a directory), the defaults are used\n",
                                   [](const std::string& file) { std::filesystem::create_directory(file); }}),
    [](const ::testing::TestParamInfo<DamagedStore>& info) { return std::string(info.param.name); });

// The refusal has to come while the printer is being opened, so the test also checks that the
// scheduler holds no job for this queue, not even a failed one.
TEST_F(PagesOnCups, QueueThatRefusesPdfFailsTheJobBeforeAnythingIsSent) {
    const ProgramResult result = print({"-P", "TextOnly", "--render", input});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "korvane-print: Error open printer: TextOnly.\n"
                          "korvane-print: the printer TextOnly does not take application/pdf documents\n");
    EXPECT_TRUE(scheduler->jobs("TextOnly").empty());
}

// Unlike a queue that refuses PDF, this one fails with the writing error, followed by a second
// line with the reason.
TEST_F(PagesOnCups, QueueThatTakesNoJobsFailsTheJobWithTheSchedulersReason) {
    scheduler->administer({"cupsreject", "RawA4"});
    const ProgramResult result = print({"-P", "RawA4", "--render", input});
    // Comes before the checks because other tests of the suite print to RawA4 through the same
    // scheduler.
    scheduler->administer({"cupsaccept", "RawA4"});

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.starts_with("korvane-print: Error writing to printer: RawA4.\nkorvane-print: "))
        << result.err;
    // The "Pages:" line goes with a successful print and must not appear after a failure.
    EXPECT_EQ(result.err.find("Pages:"), std::string::npos) << result.err;
}

// The type CUPS itself gives a file, through the scheduler's MIME rules with Korvane's installed:
// cupsfilter names it when asked for a conversion that no filter makes.
std::string cupsTypeOf(const std::string& cupsFiles, const std::string& file) {
    const ProgramResult result =
        runProgram({"cupsfilter", "-c", cupsFiles, "-m", "image/x-bitmap", "--list-filters", file});
    const std::string prefix = "No filter to convert from ";
    const auto at = result.err.find(prefix);
    // Without the expected sentence the whole error text is returned, so the failed comparison in
    // the test shows what cupsfilter said.
    if (at == std::string::npos) {
        return result.err;
    }
    const auto start = at + prefix.size();
    return result.err.substr(start, result.err.find(' ', start) - start);
}

TEST_F(PagesOnCups, MimeRuleTypesEscpStreamsAndLeavesOtherFormatsAlone) {
    // cupsfilter is pointed at the private scheduler's own configuration, so the system's MIME
    // rules play no part.
    const std::string cupsFiles = scheduler->configFolder() + "/cups-files.conf";
    struct Case {
        const char* name;
        std::string bytes;
        const char* type;
    };
    // The file names matter as well as the bytes, since CUPS rules can look at the extension. In
    // reset.prn the literal is split after the second \x1B because the E and b of "Ebold" are hex
    // digits and would be read as part of the escape.
    const Case cases[] = {
        {"job.prn", rawStream(input), "application/vnd.korvane-escp"},
        {"reset.prn",
         "\x1B@\x1B"
         "Ebold\r\n\x0C",
         "application/vnd.korvane-escp"},
        {"plain.txt", "Plain text, no printer commands.\n", "text/plain"},
        {"page.pdf", readWholeFile(savedPdf(printed("RawLetter", {"--render", input}))), "application/pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cupsTypeOf(cupsFiles, folder.write(c.name, c.bytes)), c.type) << c.name;
    }
}

// Sends one stream with plain lp to two queues: the filter turns it into PDF for Laser, and RawA4
// must get it byte for byte.
TEST_F(PagesOnCups, LpOfAStreamPrintsPagesOnAPdfQueueAndTheBytesOnARawQueue) {
    const std::string stream = rawStream(input);
    const std::string prn = folder.write("job.prn", stream);
    const std::size_t laserBefore = scheduler->printedJobs("Laser").size();
    const std::size_t rawBefore = scheduler->printedJobs("RawA4").size();

    // lp knows nothing of the stream's code page, so the filter is told by an option. The raw
    // queue needs none.
    scheduler->administer({"lp", "-d", "Laser", "-o", "escp-charset=866", prn});
    scheduler->administer({"lp", "-d", "RawA4", prn});

    const std::string pdf = savedPdf(scheduler->waitForJobs("Laser", laserBefore + 1).back());
    EXPECT_EQ(pdfInfo(pdf, "Pages"), "2");
    EXPECT_TRUE(samePages(collapseBlanks(pdfPages(pdf)), collapseBlanks(grid866(stream))));
    EXPECT_EQ(scheduler->waitForJobs("RawA4", rawBefore + 1).back(), stream);
}

} // namespace
} // namespace korvane::test
