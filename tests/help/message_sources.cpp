/*
 * Finds the messages a program can show by scanning its C++ source as text. Comments are blanked
 * first, then named text constants are gathered from all files, and only then are errors, message
 * functions and standard error output searched, because a message in one file may use a constant
 * of another. Literals and constants are joined, and other operands become Placeholder. Constants
 * that took part in a message are noted in a shared set, and the remaining phrases are reported on
 * their own at the end.
 */
#include "help/message_sources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace korvane::test {
namespace {

using Constants = std::map<std::string, std::string>;

bool isBlank(char c) {
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // have for bytes above 127.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string trim(const std::string& text) {
    const auto begin = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto end = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    // In a blank text the two searches pass each other, begin at the end and end at the start, so
    // the comparison yields an empty string instead of an invalid range.
    return begin < end ? std::string(begin, end) : std::string();
}

// Index just behind the string or character literal that starts at `at`.
std::size_t skipLiteral(const std::string& text, std::size_t at) {
    const char quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // Steps over the escaped character too, so the quote in "a\"b" does not end the literal.
        // An unterminated literal runs to the end of the text.
        if (text[i] == '\\')
            ++i;
        else if (text[i] == quote)
            return i + 1;
    }
    return text.size();
}

// Index of the bracket that closes the one at `open`, string literals skipped; npos if none.
std::size_t closingBracket(const std::string& text, std::size_t open) {
    const char opening = text[open];
    // Only '(' and '{' are supported as openers; anything but '(' is paired with '}'. Brackets of
    // other kinds are not counted.
    const char closing = opening == '(' ? ')' : '}';
    int depth = 0;
    for (std::size_t i = open; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = skipLiteral(text, i);
            continue;
        }
        if (c == opening)
            ++depth;
        else if (c == closing && --depth == 0)
            return i;
        ++i;
    }
    return std::string::npos;
}

std::string unescape(const std::string& body) {
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        const char next = body[++i];
        // Only \n and \t get a meaning of their own. Other escapes give the character itself,
        // which is right for \" and \\.
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// The text of an expression made of adjacent string literals, or naming a text constant, possibly
// wrapped in std::string(...); false for anything else. Constants met are noted in `used`.
bool literalText(std::string part, std::string& text, const Constants& constants = {},
                 std::set<std::string>* used = nullptr) {
    part = trim(part);
    for (const char* wrapper : {"std::string(", "std::string_view(", "QStringLiteral(", "QString("}) {
        const std::string prefix(wrapper);
        // The bracket that opens the wrapper must close at the last character.
        // "std::string(a).append(b)" also starts and ends the right way, but its first bracket
        // closes earlier, so it is not unwrapped. Nested wrappers are peeled off by the recursion.
        if (part.rfind(prefix, 0) == 0 && part.back() == ')' &&
            closingBracket(part, prefix.size() - 1) == part.size() - 1)
            return literalText(part.substr(prefix.size(), part.size() - prefix.size() - 1), text, constants,
                               used);
    }
    // Drops any qualification, so a constant is found by its last name whatever namespace the use
    // spells out.
    const std::string name = part.substr(part.rfind("::") == std::string::npos ? 0 : part.rfind("::") + 2);
    if (const auto constant = constants.find(name); constant != constants.end()) {
        text = constant->second;
        if (used)
            used->insert(name);
        return true;
    }
    text.clear();
    std::size_t i = 0;
    bool any = false;
    while (i < part.size()) {
        if (isBlank(part[i])) {
            ++i;
            continue;
        }
        // On failure `text` may already hold earlier literals, so callers may use it only when the
        // result is true.
        if (part[i] != '"')
            return false;
        const std::size_t end = skipLiteral(part, i);
        // Leaves out both quotes: for "ab" at 0, end is 4 and the length is 4 - 0 - 2 = 2.
        text += unescape(part.substr(i + 1, end - i - 2));
        i = end;
        any = true;
    }
    // False for an empty expression, which would otherwise pass as an empty message.
    return any;
}

// Splits text at the separators that stand outside literals and brackets.
std::vector<std::string> splitTopLevel(const std::string& text, char separator) {
    // The result has at least one part, even for empty text, so callers may use front() without a
    // check. Split at '+', the text a + f(b + "x+y") gives two parts, since the other signs stand
    // inside a bracket or a literal.
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = skipLiteral(text, i);
            current += text.substr(i, end - i);
            i = end;
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
            --depth;
        if (c == separator && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
        ++i;
    }
    parts.push_back(current);
    return parts;
}

// The message an expression builds, or nothing when it holds no literal.
std::optional<std::string> messageOf(const std::string& expression, const Constants& constants,
                                     std::set<std::string>& used) {
    // The expression "unknown mode '" + text + "'" has three parts; the middle one is neither
    // literal nor known constant, so the result is "unknown mode '*'" with Placeholder for the
    // star. A known constant counts as a literal here.
    std::string message;
    bool anyLiteral = false;
    for (const std::string& part : splitTopLevel(expression, '+')) {
        std::string text;
        if (literalText(part, text, constants, &used)) {
            message += text;
            anyLiteral = true;
        } else {
            message += Placeholder;
        }
    }
    // Keeps out errors made only from run-time values, and also constructor declarations, whose
    // parameters look like arguments to the search.
    if (!anyLiteral)
        return std::nullopt;
    return message;
}

// printf conversions stand for their arguments.
std::string withoutConversions(const std::string& format) {
    // The class before the length letters includes '*' and '.', so "%.*s" becomes one placeholder
    // although it takes two arguments.
    static const std::regex conversion(R"(%[-+ #0-9.*]*(?:hh|h|ll|l|z|j|t)?[diouxXsScfeEgGp])");
    return std::regex_replace(format, conversion, Placeholder);
}

std::size_t lineOf(const std::string& text, std::size_t at) {
    // Counts from 1. The numbers fit the real file only because withoutComments leaves every line
    // break in place.
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

bool hasWords(const std::string& message) {
    // A line with no letter, such as a placeholder, a colon and another placeholder, has nothing
    // the guide could explain.
    return std::any_of(message.begin(), message.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

void addLines(std::vector<SourceMessage>& found, const std::string& message, const std::string& where) {
    // Each line of a text is a message of its own: "tool: %s\nTry 'tool --help'.\n" gives two,
    // both with the same place.
    std::istringstream lines(message);
    for (std::string line; std::getline(lines, line);) {
        line = normalizeMessage(line);
        if (hasWords(line))
            found.push_back({line, where});
    }
}

std::string withoutComments(const std::string& source) {
    std::string out;
    for (std::size_t i = 0; i < source.size();) {
        // Literals are copied whole before comments are looked for, so "//" inside a string stays
        // text.
        if (source[i] == '"' || source[i] == '\'') {
            const std::size_t end = skipLiteral(source, i);
            out += source.substr(i, end - i);
            i = end;
        } else if (source.compare(i, 2, "//") == 0) {
            // Stops on the line break, not behind it, so the next round copies it and the line
            // count holds.
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", i + 2);
            // Keep the line count.
            out += std::string(
                static_cast<std::size_t>(std::count(
                    source.begin() + static_cast<long>(i),
                    end == std::string::npos ? source.end() : source.begin() + static_cast<long>(end), '\n')),
                '\n');
            i = end == std::string::npos ? source.size() : end + 2;
        } else {
            out += source[i++];
        }
    }
    return out;
}

} // namespace

std::string normalizeMessage(const std::string& text) {
    std::string out;
    const std::string placeholder(Placeholder);
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, placeholder.size(), placeholder) == 0) {
            // Values joined without text between them count as one, so two placeholders in a row
            // shrink to one. With a space between them both stay.
            if (out.size() < placeholder.size() ||
                out.compare(out.size() - placeholder.size(), placeholder.size(), placeholder) != 0)
                out += placeholder;
            i += placeholder.size();
        } else if (isBlank(text[i])) {
            // A run of blanks, line breaks included, becomes one space, and leading blanks add
            // nothing. This lets text wrapped in the HTML match a one-line literal.
            if (!out.empty() && out.back() != ' ')
                out += ' ';
            ++i;
        } else {
            out += text[i++];
        }
    }
    return trim(out);
}

namespace {

// Named text constants: constexpr std::string_view NAME = "text".
Constants constantsIn(const std::string& source, const std::string& fileName,
                      std::map<std::string, std::string>* places = nullptr) {
    // The literal part accepts escaped characters, so a \" inside the text does not end it.
    static const std::regex constant(R"(constexpr\s+std::string_view\s+(\w+)\s*=\s*("(?:[^"\\]|\\.)*"))");
    Constants constants;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), constant); it != std::sregex_iterator();
         ++it) {
        std::string text;
        if (literalText((*it)[2].str(), text)) {
            constants[(*it)[1].str()] = text;
            if (places)
                (*places)[(*it)[1].str()] =
                    fileName + ":" +
                    std::to_string(lineOf(source, static_cast<std::size_t>(it->position(0))));
        }
    }
    return constants;
}

// The messages built where they are used; constants that are used as parts go into `used`.
std::vector<SourceMessage> messagesAtUse(const std::string& source, const std::string& fileName,
                                         const Constants& constants, std::set<std::string>& used) {
    // Three searches run one after the other, so messages come grouped by kind, not by their
    // position in the file.
    std::vector<SourceMessage> found;
    const auto where = [&](std::size_t at) { return fileName + ":" + std::to_string(lineOf(source, at)); };

    // Calls whose first argument is a message: errors being made, and messages being shown.
    static const std::regex call(
        R"(\b([A-Z]\w*Error|std::invalid_argument|std::runtime_error|std::logic_error|showMessage)\s*\()");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator();
         ++it) {
        // The pattern ends with the bracket, so the last matched character is the opening one. The
        // two searches below rely on the same.
        const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
        const std::size_t close = closingBracket(source, open);
        // A bracket that never closes means the text was not understood; the match is passed over.
        if (close == std::string::npos)
            continue;
        const auto args = splitTopLevel(source.substr(open + 1, close - open - 1), ',');
        // Only the first argument can be the message; later ones, such as a code, are ignored.
        if (const auto message = messageOf(args.front(), constants, used))
            addLines(found, *message, where(open));
    }

    // What a message function returns.
    static const std::regex messageFunction(R"(\b\w*Message\s*\([^;{}()]*\)\s*\{)");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), messageFunction);
         it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
        const std::size_t close = closingBracket(source, open);
        if (close == std::string::npos)
            continue;
        // The body starts at `open`, so adding a match's position in it to `open` gives the
        // position in the source.
        const std::string body = source.substr(open, close - open);
        static const std::regex returned(R"(\breturn\s+([^;]*);)");
        for (auto r = std::sregex_iterator(body.begin(), body.end(), returned); r != std::sregex_iterator();
             ++r) {
            if (const auto message = messageOf((*r)[1].str(), constants, used))
                addLines(found, *message, where(open + static_cast<std::size_t>(r->position(0))));
        }
    }

    // Standard error.
    static const std::regex print(R"(\b(std::)?(fprintf|fputs)\s*\()");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), print); it != std::sregex_iterator();
         ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
        const std::size_t close = closingBracket(source, open);
        if (close == std::string::npos)
            continue;
        const auto args = splitTopLevel(source.substr(open + 1, close - open - 1), ',');
        if (args.size() < 2)
            continue;
        const bool isPrintf = (*it)[2].str() == "fprintf";
        // The stream comes first in fprintf and last in fputs.
        const std::string stream = trim(isPrintf ? args[0] : args[1]);
        if (stream != "errorStream" && stream != "stderr")
            continue;
        std::string text;
        // The whole format has to be literals or a constant. Its conversions stand for values, so
        // no '+' parts are split here as for errors.
        if (literalText(isPrintf ? args[1] : args[0], text, constants, &used))
            addLines(found, withoutConversions(text), where(open));
    }
    return found;
}

// A constant that is no part of another message is a message of its own, like the string table's,
// when it is a phrase: a single word is a name.
void addWholeConstants(std::vector<SourceMessage>& found, const Constants& constants,
                       const std::set<std::string>& used, const std::map<std::string, std::string>& places) {
    for (const auto& [name, text] : constants) {
        // `used` goes by name alone, so a use in one file covers constants of that name in others.
        // places.at relies on constantsIn having recorded each of these names.
        if (!used.count(name) && text.find(' ') != std::string::npos)
            addLines(found, withoutConversions(text), places.at(name));
    }
}

struct SourceFile {
    std::string name;
    // Already free of comments, since the searches would take commented-out code for real.
    std::string text;
};

std::vector<SourceMessage> messagesInFiles(const std::vector<SourceFile>& files) {
    Constants constants;
    std::map<std::string, std::string> places;
    // Kept per file besides the merged map, so if two files give one name different texts, both
    // can still be reported.
    std::vector<Constants> perFile;
    for (const auto& file : files) {
        perFile.push_back(constantsIn(file.text, file.name, &places));
        constants.insert(perFile.back().begin(), perFile.back().end());
    }
    std::vector<SourceMessage> found;
    // Shared by the loop over all files and complete only after it. Adding the whole constants any
    // earlier would report one that a later file uses as a part.
    std::set<std::string> used;
    for (const auto& file : files) {
        const auto messages = messagesAtUse(file.text, file.name, constants, used);
        found.insert(found.end(), messages.begin(), messages.end());
    }
    for (const auto& fileConstants : perFile)
        addWholeConstants(found, fileConstants, used, places);
    return found;
}

} // namespace

std::vector<SourceMessage> messagesInSource(const std::string& source, const std::string& fileName) {
    return messagesInFiles({{fileName, withoutComments(source)}});
}

std::vector<SourceMessage> messagesInFolders(const std::vector<std::string>& folders) {
    std::vector<SourceFile> files;
    for (const std::string& folder : folders) {
        // A missing folder is skipped without an error; the caller has to check that the folders
        // it relies on gave messages.
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            // The extra brackets around the first iterator keep this from being read as a function
            // declaration.
            const std::string source((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
            // Relative to the folder's parent, so the name keeps the folder itself, as in
            // "printing/messages.h". generic_string gives forward slashes on every platform.
            const auto name =
                std::filesystem::relative(entry.path(), std::filesystem::path(folder).parent_path());
            files.push_back({name.generic_string(), withoutComments(source)});
        }
    }
    return messagesInFiles(files);
}

} // namespace korvane::test
