/*
 * Checks that the help guide and manual pages keep up with the program. Small code pieces first
 * prove the message scanner, which is then run over the source folders and its results looked up
 * in the guide's message page. The command-line programs are started with --help, and the options
 * they list are searched for in their manual and guide pages. The last tests follow the guide's
 * links and compare its page files with the contents, the help project and the built-in list.
 */
#include "help/guide_files.h"
#include "help/message_sources.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

using korvane::test::elementTexts;
using korvane::test::explainedMessages;
using korvane::test::links;
using korvane::test::messagesInFolders;
using korvane::test::messagesInSource;
using korvane::test::Placeholder;
using korvane::test::readFile;

namespace {

const std::string SourceDir = KORVANE_SOURCE_DIR;
// Built from SourceDir, so it must stay below it: constants of one source file are initialized in
// the order they are written.
const std::string GuideDir = SourceDir + "/help/guide/";

// --- The scan of the source for messages, on small pieces of code ---

struct ScanCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters and digits.
    std::string name;
    std::string source;
    // The expected texts in the order the scan reports them, with '*' written where a run-time
    // value stands.
    std::vector<std::string> messages;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of the
// bytes of the struct.
void PrintTo(const ScanCase& scanCase, std::ostream* out) {
    *out << scanCase.name;
}

// Turns each '*' of an expected text into the scanner's own Placeholder. The search restarts from
// the front after each replacement, so it ends only if Placeholder itself holds no '*'; a case
// cannot expect a literal '*' either.
std::string placeholders(std::string text) {
    for (std::size_t at; (at = text.find('*')) != std::string::npos;)
        text.replace(at, 1, Placeholder);
    return text;
}

class MessageScan : public testing::TestWithParam<ScanCase> {};

TEST_P(MessageScan, FindsTheMessagesOfThePiece) {
    std::vector<std::string> found;
    for (const auto& message : messagesInSource(GetParam().source, "piece.cpp"))
        found.push_back(message.text);
    std::vector<std::string> expected;
    for (const auto& message : GetParam().messages)
        expected.push_back(placeholders(message));
    // Compares whole vectors, so an extra message, a missing one or a changed order fails as well
    // as a wrong text.
    EXPECT_EQ(found, expected);
}

// The raw strings use the delimiter c because the pieces themselves contain a bracket followed by
// a quote, which would end a plain raw string early. The cases with an empty list matter as much
// as the others: they pin what the scan must leave out, such as "korvane-pdf", a constant without
// a space, or a text that is only placeholders and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pieces, MessageScan,
    testing::Values(
        ScanCase{"ErrorWithConcatenation",
                 R"c(throw UsageError("unknown mode '" + text + "' (a, b or 0-1)");)c",
                 {"unknown mode '*' (a, b or 0-1)"}},
        ScanCase{"WrappedLiteralAndCall",
                 R"c(throw UsageError(std::string("option ") + argv[optind - 1] + " needs a value");)c",
                 {"option * needs a value"}},
        ScanCase{"StandardException",
                 R"c(throw std::invalid_argument("Code pages " + std::to_string(a) + ":" +
                 std::to_string(b) + " are not supported");)c",
                 {"Code pages *:* are not supported"}},
        ScanCase{"ErrorWithoutLiteral", R"c(throw EInOutError(windowsCodeFor(errno));)c", {}},
        ScanCase{"OnlyPlaceholders", R"c(throw SpoolerError(what + ": " + std::strerror(errno));)c", {}},
        ScanCase{"StringTable",
                 R"c(inline constexpr std::string_view FileNotExist = "File: %s not exist.";)c",
                 {"File: * not exist."}},
        ScanCase{"MessageFunctionReturns",
                 "std::string ReasonMessage(int code) {\n switch (code) {\n case 2: return \"Gone\";\n"
                 " default: return \"Error \" + std::to_string(code);\n }\n}\nstd::string other() { return "
                 "\"no\"; }",
                 {"Gone", "Error *"}},
        ScanCase{"ConstantWithinAMessage",
                 "constexpr std::string_view Names = \"a, b or c\";\n"
                 "throw UsageError(\"unknown '\" + name + \"' (\" + std::string(Names) + \")\");",
                 {"unknown '*' (a, b or c)"}},
        ScanCase{"NameConstantIsNoMessage", R"c(constexpr std::string_view Scheme = "korvane-pdf";)c", {}},
        ScanCase{"ShownMessage", R"c(display.showMessage("Out of paper");)c", {"Out of paper"}},
        ScanCase{"StandardErrorLines",
                 R"c(std::fprintf(errorStream, "tool: %s\nTry 'tool --help'.\n", error.what());)c",
                 {"tool: *", "Try 'tool --help'."}},
        ScanCase{"PrecisionFromAnArgument",
                 R"c(std::fprintf(errorStream, "tool: %.*s\n", int(reason.size()), reason.data());)c",
                 {"tool: *"}},
        ScanCase{"StandardErrorPuts", R"c(fputs("Stopped.\n", stderr);)c", {"Stopped."}},
        ScanCase{"OtherStreamsAreNoMessages", R"c(std::fprintf(outputStream, "%s\n", name.c_str());)c", {}},
        ScanCase{"EscapedQuote", R"c(throw SpoolerError("no \"" + name + "\" here");)c", {"no \"*\" here"}},
        ScanCase{
            "CommentsAreSkipped", "// throw UsageError(\"old text\");\n/* showMessage(\"gone\") */", {}}),
    [](const testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

// --- The guide against the program ---

TEST(Guide, ExplainsEveryMessageTheProgramCanShow) {
    std::vector<std::string> folders;
    for (const char* layer : {"printing", "cli", "watch", "ui", "qt", "win32", "preview", "server"})
        folders.push_back(SourceDir + "/" + layer);
    const auto messages = messagesInFolders(folders);

    // The scan must reach the engine's string table, the reader's messages and the command line.
    for (const std::string source : {"printing/messages.h", "printing/in_out_error.cpp", "cli/", "watch/"}) {
        // The scan skips a folder that does not exist without a word, so a renamed folder would
        // otherwise let this test pass on fewer messages. The rfind call with position 0 is a
        // prefix test on places such as "printing/messages.h:12".
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [&](const auto& message) { return message.where.rfind(source, 0) == 0; }))
            << "no message found in " << source;
    }

    const auto explainedList = explainedMessages(readFile(GuideDir + "messages.html"));
    const std::set<std::string> explained(explainedList.begin(), explainedList.end());
    // The lookup is exact. It works because both sides went through normalizeMessage, which gives
    // spacing and placeholders one form.
    for (const auto& message : messages)
        EXPECT_TRUE(explained.count(message.text))
            << message.where << ": \"" << message.text << "\" is not explained in help/guide/messages.html";
}

// Returns what the command writes to standard output. Its exit status is not looked at, and a
// command that cannot be started gives an empty string, which the caller notices as a missing
// --help.
std::string run(const std::string& command) {
    // pclose runs when the pointer goes out of scope; unique_ptr does not call it for a null pipe.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    for (std::size_t count; pipe && (count = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, count);
    return output;
}

// The options korvane-print --help lists: the names at the start of its indented lines.
std::vector<std::string> listedOptions(const std::string& help) {
    // Anchored at the line start and needing an indent, so an option mentioned within a
    // description is not taken for a listed one. The line "  -h, --help  Show this" gives the
    // group "-h, --help".
    static const std::regex optionLine(R"(^\s+(--?[A-Za-z][\w-]*(?:,\s*--?[A-Za-z][\w-]*)*))");
    static const std::regex name(R"(--?[A-Za-z][\w-]*)");
    std::vector<std::string> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch names;
        if (!std::regex_search(line, names, optionLine))
            continue;
        // A named copy, because the regex iterators below point into the string while they run.
        const std::string list = names[1].str();
        for (auto it = std::sregex_iterator(list.begin(), list.end(), name); it != std::sregex_iterator();
             ++it)
            options.push_back(it->str());
    }
    return options;
}

// True if the text holds the option as a whole word. The characters around it may be neither '-'
// nor a word character, so "--mode" is not found in "--mode-list", and "-m" is not found in "--m".
bool namesOption(const std::string& text, const std::string& option) {
    const std::regex whole("(^|[^-\\w])" + std::regex_replace(option, std::regex("-"), "\\-") +
                           "($|[^-\\w])");
    return std::regex_search(text, whole);
}

// The tag lines of the OPTIONS section of a manual page, escapes and font changes removed.
std::vector<std::string> manPageOptionTags(const std::string& page) {
    std::vector<std::string> tags;
    std::istringstream lines(page);
    bool inOptions = false;
    bool tagNext = false;
    for (std::string line; std::getline(lines, line);) {
        // A new section heading switches the state on or off, so tagged paragraphs of other
        // sections are not collected.
        if (line.rfind(".SH", 0) == 0)
            inOptions = line.find("OPTIONS") != std::string::npos;
        else if (inOptions && line.rfind(".TP", 0) == 0)
            tagNext = true;
        else if (tagNext) {
            // Turns a tag such as "\fB\-h\fR, \fB\-\-help\fR" into "-h, --help", the form that
            // --help prints and namesOption searches for.
            line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
            line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
            tags.push_back(line);
            tagNext = false;
        }
    }
    return tags;
}

// A command-line program: where it is built, and its manual page and guide page.
struct Program {
    // Also the base name of the documents: "korvane-print" leads to korvane-print.1 in the manual
    // folder and korvane-print.html in the guide.
    std::string name;
    std::string path;
};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

class ProgramOptions : public testing::TestWithParam<Program> {};

TEST_P(ProgramOptions, ManPageAndGuideDescribeEveryOption) {
    const Program& program = GetParam();
    const auto options = listedOptions(run(program.path + " --help"));
    // Stops here if the program did not run or the list was not understood. With no options the
    // loop below would check nothing and pass.
    ASSERT_TRUE(std::find(options.begin(), options.end(), "--help") != options.end())
        << program.name << " --help lists no options";

    const auto manTags =
        manPageOptionTags(readFile(std::string(KORVANE_MAN_DIR) + "/" + program.name + ".1"));
    // The guide describes options as terms of definition lists, so an option named only in running
    // text does not count.
    const auto guideTerms = elementTexts(readFile(GuideDir + program.name + ".html"), "dt");
    for (const std::string& option : options) {
        const auto describes = [&](const std::string& text) { return namesOption(text, option); };
        EXPECT_TRUE(std::any_of(manTags.begin(), manTags.end(), describes))
            << option << " is not described in the OPTIONS of " << program.name << "(1)";
        EXPECT_TRUE(std::any_of(guideTerms.begin(), guideTerms.end(), describes))
            << option << " is not described in help/guide/" << program.name << ".html";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramOptions,
                         testing::Values(Program{"korvane-print", KORVANE_PRINT_PATH},
                                         Program{"korvane-watch", KORVANE_WATCH_PATH}),
                         [](const testing::TestParamInfo<Program>& info) {
                             // GoogleTest does not accept '-' in a parameter name, so
                             // "korvane-print" becomes "korvaneprint".
                             std::string name = info.param.name;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// --- The guide's own links ---

std::set<std::string> guidePages() {
    // Holds bare file names from the guide folder itself; subfolders are not entered. The set
    // sorts them, so failures come in the same order on every system.
    std::set<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(GuideDir)) {
        if (entry.path().extension() == ".html")
            pages.insert(entry.path().filename().string());
    }
    return pages;
}

// True when the guide holds the page, and the fragment (if any) as an id in it. A link of only a
// fragment stays on the page it is on.
bool resolves(const std::string& link, const std::string& from = {}) {
    const auto hash = link.find('#');
    // "a.html#b" gives page "a.html", and "#b" gives the page it stands on. Without a '#', substr
    // runs to the end and takes the whole link.
    const std::string page = hash == 0 ? from : link.substr(0, hash);
    // An empty page name leaves the folder path, which is no regular file, so an empty link fails,
    // as does a bare fragment given without `from`.
    if (!std::filesystem::is_regular_file(GuideDir + page))
        return false;
    return hash == std::string::npos ||
           readFile(GuideDir + page).find("id=\"" + link.substr(hash + 1) + "\"") != std::string::npos;
}

TEST(Guide, EveryLinkBetweenPagesArrives) {
    for (const std::string& page : guidePages()) {
        for (const std::string& link : links(readFile(GuideDir + page))) {
            // Web and mail addresses leave the guide.
            if (link.find(':') == std::string::npos) {
                EXPECT_TRUE(resolves(link, page)) << page << " links to " << link;
            }
        }
    }
}

TEST(Guide, ContentsAndIndexLeadToPagesThatExist) {
    // The delimiter re is needed because the pattern contains a bracket followed by a quote.
    static const std::regex local(R"re(<param name="Local" value="([^"]*)">)re");
    for (const char* sitemap : {"korvane.hhc", "korvane.hhk"}) {
        const std::string text = readFile(GuideDir + sitemap);
        int entries = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), local); it != std::sregex_iterator();
             ++it) {
            ++entries;
            EXPECT_TRUE(resolves((*it)[1].str())) << sitemap << " leads to " << (*it)[1].str();
        }
        // Guards the pattern: if the sitemap is missing or written differently, no entry matches
        // and the loop above would pass without a check.
        EXPECT_GT(entries, 0) << sitemap;
    }
}

TEST(Guide, EveryPageIsInTheContentsTheHelpFileAndTheProgram) {
    const std::string contents = readFile(GuideDir + "korvane.hhc");
    const std::string project = readFile(GuideDir + "korvane.hhp");
    std::istringstream builtIn(KORVANE_GUIDE_FILES);
    std::set<std::string> resources;
    for (std::string file; std::getline(builtIn, file, ',');)
        resources.insert(file);
    for (const std::string& page : guidePages()) {
        // The closing quote is part of the search, so an entry that points to a fragment of the
        // page does not count as the page's own.
        EXPECT_NE(contents.find("value=\"" + page + "\""), std::string::npos)
            << page << " is not in korvane.hhc";
        // The line breaks on both sides make this a whole-line match, so "print.html" is not found
        // in "korvane-print.html". The name therefore needs a plain '\n' before and after it in
        // the project file.
        EXPECT_NE(project.find("\n" + page + "\n"), std::string::npos) << page << " is not in korvane.hhp";
        EXPECT_TRUE(resources.count(page)) << page << " is not in KORVANE_GUIDE_FILES (help/CMakeLists.txt)";
    }
}

} // namespace
