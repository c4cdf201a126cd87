#pragma once

#include <exception>
#include <string>

namespace korvane::ui {

// The message of an error: what() of a standard exception, "Out of memory" when memory ran out,
// "Unknown error" for anything else.
std::string errorMessage(std::exception_ptr error);

// The default error box's text for an error: its message, with a full stop added when the message is
// not empty and its last character's code is above that of ".".
std::string errorBoxText(std::exception_ptr error);

} // namespace korvane::ui
