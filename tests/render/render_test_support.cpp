#include "render_test_support.h"

#include "integration/program_run.h"
#include "printing/print_job.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace korvane::test {

std::string jobStream(int mode, bool automaticFeed, const std::string& text) {
    TempDir folder;
    const std::string file = folder.write("job.txt", text);
    EventLog log;
    RecordingSpooler spooler(log);
    RecordingSettings settings(log);
    RecordingDisplay display(log);
    settings.mode = mode;
    settings.automatic = automaticFeed;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    EXPECT_TRUE(PrintFile(file, settings, display, spooler));
    return spooler.stream;
}

PageTexts gridPages(std::string_view stream, std::int32_t pitch, const preview::InterpreterOptions& options) {
    PageTexts pages;
    // The callback adds to pages by reference, so pages is declared before the interpreter and
    // outlives it.
    preview::EscpInterpreter interpreter(options, [&](const preview::Page& page) {
        // Rows are a sixth of an inch high, so text printed at another line spacing does not fall
        // one line to a row.
        pages.push_back(preview::textGrid(page, {pitch, preview::UnitsPerInch / 6}));
    });
    interpreter.feed(stream);
    interpreter.finish();
    return pages;
}

PageTexts pdfPages(const std::string& pdfFile) {
    const ProgramResult result = runProgram({"pdftotext", "-layout", "-enc", "UTF-8", pdfFile, "-"});
    EXPECT_EQ(result.status, 0) << result.err;
    PageTexts pages;
    std::istringstream text(result.out);
    // pdftotext ends each page with a form feed, and getline gives no further item after the last
    // one: "a\fb\f" is two pages. An empty page between others stays as an entry without lines.
    for (std::string page; std::getline(text, page, '\f');) {
        std::vector<std::string> lines;
        std::istringstream pageText(page);
        for (std::string line; std::getline(pageText, line);) {
            // In a line of blanks alone nothing is found, and npos + 1 wraps to 0, so the whole
            // line is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            lines.push_back(line);
        }
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        pages.push_back(lines);
    }
    return pages;
}

std::string collapseBlanks(std::string_view line) {
    std::string collapsed;
    for (const char character : line) {
        // A blank is kept only after a character that is not one: "  a   b " becomes "a b ", and
        // the one blank that can remain at the end goes below.
        if (character != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) {
            collapsed += character;
        }
    }
    if (!collapsed.empty() && collapsed.back() == ' ') {
        collapsed.pop_back();
    }
    return collapsed;
}

PageTexts collapseBlanks(const PageTexts& pages) {
    PageTexts collapsed = pages;
    for (auto& page : collapsed) {
        for (auto& line : page) {
            line = collapseBlanks(line);
        }
    }
    return collapsed;
}

testing::AssertionResult samePages(const PageTexts& actual, const PageTexts& expected) {
    // Pages that both sides have are compared before the page counts, so a failure shows differing
    // text first.
    for (std::size_t page = 0; page < std::min(actual.size(), expected.size()); ++page) {
        for (std::size_t line = 0; line < std::max(actual[page].size(), expected[page].size()); ++line) {
            // A line past the end of the shorter page reads "(none)", so a missing line differs
            // from an empty one.
            const std::string got = line < actual[page].size() ? actual[page][line] : "(none)";
            const std::string wanted = line < expected[page].size() ? expected[page][line] : "(none)";
            if (got != wanted) {
                return testing::AssertionFailure()
                       << "page " << page + 1 << ", line " << line + 1 << ":\n  is     '" << got
                       << "'\n  not    '" << wanted << "'";
            }
        }
    }
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure() << actual.size() << " pages, not " << expected.size();
    }
    return testing::AssertionSuccess();
}

std::string outputOf(const std::vector<std::string>& command) {
    const ProgramResult result = runProgram(command);
    EXPECT_EQ(result.status, 0) << command.front() << ": " << result.err;
    return result.out;
}

} // namespace korvane::test
