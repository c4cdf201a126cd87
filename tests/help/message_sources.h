#pragma once

#include <string>
#include <vector>

namespace korvane::test {

// A message text found in the program's source, with its variable parts shown as Placeholder.
struct SourceMessage {
    std::string text;
    std::string where; // file:line
};

inline constexpr char Placeholder[] = "\u2026";

// The messages one source file can show: the texts given to an error when it is made (any
// SomethingError, std::invalid_argument, std::runtime_error), what a ...Message() function returns,
// what is passed to showMessage, what is printed to standard error, and the named text constants
// (constexpr std::string_view) that hold a phrase and are no part of such a message, like the string
// table's. A constant used within a message gives its text there; other variable parts and printf
// conversions become Placeholder.
std::vector<SourceMessage> messagesInSource(const std::string& source, const std::string& fileName);

// The same for every C++ file under the given folders; a constant of one file counts in all.
std::vector<SourceMessage> messagesInFolders(const std::vector<std::string>& folders);

// Whitespace runs become one blank, neighbouring placeholders one, and the ends are trimmed.
std::string normalizeMessage(const std::string& text);

} // namespace korvane::test
