/*
 * Reads guide pages and pulls text out of their HTML with regular expressions, not a parser.
 * Messages and element texts have their tags removed, entities decoded and spacing normalized, in
 * that order, so they can be compared with texts found in the source. Links are returned as
 * written.
 */
#include "help/guide_files.h"

#include "help/message_sources.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace korvane::test {
namespace {

// "&amp;" has to come last: "&amp;lt;" then ends as the text "&lt;", where decoding it first would
// produce "<".
std::string decodeEntities(std::string text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"},   {"&gt;", ">"},    {"&quot;", "\""}, {"&#39;", "'"},
        {"&nbsp;", " "}, {"&minus;", "-"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::string(entity).size(), character);
    }
    return text;
}

std::string withoutTags(const std::string& html) {
    static const std::regex tag("<[^>]*>");
    return std::regex_replace(html, tag, "");
}

} // namespace

// A file that cannot be opened gives an empty string, so callers see a missing page as one without
// content.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> explainedMessages(const std::string& html) {
    static const std::regex message(R"(<code class="msg">([\s\S]*?)</code>)");
    static const std::regex variable(R"(<var>[\s\S]*?</var>)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), message); it != std::sregex_iterator();
         ++it) {
        // Variables are replaced while their tags are still there; once the tags are gone, a
        // variable's name would look like message text.
        const std::string marked = std::regex_replace((*it)[1].str(), variable, Placeholder);
        // Tags go before entities are decoded, or "&lt;name&gt;" would become "<name>" and be
        // removed as a tag.
        found.push_back(normalizeMessage(decodeEntities(withoutTags(marked))));
    }
    return found;
}

std::vector<std::string> elementTexts(const std::string& html, const std::string& tag) {
    // [\s\S] also crosses line breaks, which a dot does not. After the tag name only a blank or
    // '>' may follow, so "dt" does not match a longer name.
    const std::regex element("<" + tag + R"((?:\s[^>]*)?>([\s\S]*?)</)" + tag + ">");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), element); it != std::sregex_iterator();
         ++it)
        found.push_back(normalizeMessage(decodeEntities(withoutTags((*it)[1].str()))));
    return found;
}

std::vector<std::string> links(const std::string& html) {
    static const std::regex href(R"re(\bhref="([^"]*)")re");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

} // namespace korvane::test
