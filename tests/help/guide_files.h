#pragma once

#include <string>
#include <vector>

namespace korvane::test {

std::string readFile(const std::string& path);

// The texts of the elements <code class="msg"> of a page: the messages it explains, each <var>
// standing for Placeholder.
std::vector<std::string> explainedMessages(const std::string& html);

// The text inside every element of this tag (e.g. "dt"), tags removed and entities decoded.
std::vector<std::string> elementTexts(const std::string& html, const std::string& tag);

// Every href of a page.
std::vector<std::string> links(const std::string& html);

} // namespace korvane::test
