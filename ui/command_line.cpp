#include "ui/command_line.h"

namespace korvane::ui {

namespace {

bool isSeparator(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
    // A NUL ends the line, as it ends the string Windows hands over.
    commandLine = commandLine.substr(0, commandLine.find('\0'));
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (true) {
        while (true) {
            while (at < commandLine.size() && isSeparator(commandLine[at]))
                ++at;
            if (commandLine.substr(at, 2) != "\"\"")
                break;
            at += 2;
        }
        if (at == commandLine.size())
            return arguments;
        std::string argument;
        while (at < commandLine.size() && !isSeparator(commandLine[at])) {
            if (commandLine[at] != '"') {
                argument += commandLine[at++];
                continue;
            }
            const std::size_t closing = commandLine.find('"', at + 1);
            const std::size_t end = closing == std::string_view::npos ? commandLine.size() : closing;
            argument += commandLine.substr(at + 1, end - at - 1);
            at = closing == std::string_view::npos ? end : end + 1;
        }
        arguments.push_back(std::move(argument));
    }
}

} // namespace korvane::ui
