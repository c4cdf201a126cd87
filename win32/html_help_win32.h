#pragma once

#include <string>

// HTML Help through hhctrl.ocx, loaded on the first call; every call does nothing when it cannot
// be loaded.
namespace html_help_win32 {

// Shows a compiled help file's default topic in a help window of its own; false without HTML Help.
bool displayTopic(const std::string& helpFile);

// Closes every help window this program opened.
void closeAll();

} // namespace html_help_win32
