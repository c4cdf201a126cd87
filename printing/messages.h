#pragma once

#include <string>
#include <string_view>

namespace korvane {

// The program's string table.
namespace messages {
inline constexpr std::string_view FileNotExist = "File: %s not exist.";
inline constexpr std::string_view ErrorOpenPrinter = "Error open printer: %s.";
inline constexpr std::string_view ErrorWritingToPrinter = "Error writing to printer: %s.";
inline constexpr std::string_view OutOfMemory = "Out of memory";
} // namespace messages

// Puts argument in place of the first %s of pattern.
std::string formatMessage(std::string_view pattern, std::string_view argument);

// The text of the default error box: the message, with a full stop added when it is not empty
// and its last character's code is above that of ".".
std::string errorBoxText(std::string_view message);

} // namespace korvane
