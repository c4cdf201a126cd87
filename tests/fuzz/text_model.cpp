/*
 * Restates the line rules and the print job's output as two plain functions that the fuzzers
 * compare with the real reader and job. modelLines turns file bytes into lines, and the job fuzzer
 * passes these, converted if asked, to modelJob. Both depend on their arguments alone.
 */
#include "text_model.h"

namespace korvane::fuzz {

std::vector<std::string> modelLines(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::string line;
    bool open = false; // a line has begun: some byte of it was taken
    for (std::size_t at = 0; at < text.size(); ++at) {
        open = true;
        const char byte = text[at];
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
        } else if (byte == '\r') {
            // A lone '\r' is dropped, so "a\rb" gives "ab", yet it opens a line: "\r" alone gives
            // one empty line.
            if (at + 1 < text.size() && text[at + 1] == '\n') {
                lines.push_back(line);
                line.clear();
                open = false;
                ++at;
            }
        } else {
            line += byte;
        }
    }
    if (open) {
        lines.push_back(line);
    }
    return lines;
}

JobModelResult modelJob(const std::vector<std::string>& lines, const JobModelSettings& settings) {
    static const char* const modes[] = {"\x1B!\x00", "\x1B!\x01", "\x1B!\x04", "\x1B!\x05"};
    JobModelResult result;
    result.stream = "\x1BR\x02";
    if (settings.mode >= 0 && settings.mode < 4) {
        // The explicit length keeps the NUL that ends modes[0].
        result.stream.append(modes[settings.mode], 3);
    }
    std::int64_t counter = 0;
    for (const std::string& line : lines) {
        result.stream += line;
        result.stream += '\n';
        // With pageLines 2 and manualPageLength 4, the third line meets counter 2 and adds three
        // blank lines, for 2, 3 and 4.
        if (static_cast<double>(counter) >= settings.pageLines) {
            if (settings.automaticFeed) {
                ++result.endPages;
            } else {
                for (std::int64_t blank = counter; blank <= settings.manualPageLength; ++blank) {
                    result.stream += "\r\n";
                }
            }
            counter = 0;
            ++result.pages;
        } else {
            ++counter;
        }
    }
    result.stream.append("\x1B!\x00", 3);
    if (counter > 0) {
        ++result.pages;
        ++result.endPages;
    }
    return result;
}

} // namespace korvane::fuzz
