#include "ui/link_markup.h"

#include <algorithm>
#include <cctype>

namespace korvane::ui {

namespace {

std::size_t findTag(std::string_view text, std::string_view tag, std::size_t from) {
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    const auto found =
        std::search(text.begin() + std::ptrdiff_t(from), text.end(), tag.begin(), tag.end(), sameLetter);
    return found == text.end() ? std::string_view::npos : std::size_t(found - text.begin());
}

// An opening tag at `at`: "<link>" or "<link=param>"; gives its end and parameter, or npos.
std::size_t openingTagEnd(std::string_view text, std::size_t at, std::string& param) {
    std::size_t next = at + 5; // past "<link"
    if (next < text.size() && text[next] == '>')
        return next + 1;
    if (next >= text.size() || text[next] != '=')
        return std::string_view::npos;
    const std::size_t close = text.find('>', next);
    if (close == std::string_view::npos)
        return std::string_view::npos;
    std::string_view value = text.substr(next + 1, close - next - 1);
    if (!value.empty() && value.front() == '"')
        value.remove_prefix(1);
    if (!value.empty() && value.back() == '"')
        value.remove_suffix(1);
    if (value.find('"') != std::string_view::npos)
        return std::string_view::npos;
    param = value;
    return close + 1;
}

void addText(LinkMarkup& markup, std::string_view text, int link) {
    std::size_t start = 0;
    while (true) {
        const std::size_t lineEnd = text.find_first_of("\r\n", start);
        const std::string_view part = text.substr(start, lineEnd - start);
        if (!part.empty())
            markup.lines.back().push_back({std::string(part), link});
        if (lineEnd == std::string_view::npos)
            return;
        start = lineEnd + (text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
        markup.lines.emplace_back();
    }
}

} // namespace

LinkMarkup parseLinkMarkup(std::string_view markup) {
    LinkMarkup parsed;
    parsed.lines.emplace_back();
    std::size_t plainStart = 0;
    for (std::size_t at = findTag(markup, "<link", 0); at != std::string_view::npos;
         at = findTag(markup, "<link", at + 1)) {
        std::string param;
        const std::size_t textStart = openingTagEnd(markup, at, param);
        if (textStart == std::string_view::npos)
            continue;
        const std::size_t closing = findTag(markup, "</link>", textStart);
        if (closing == std::string_view::npos)
            break;
        addText(parsed, markup.substr(plainStart, at - plainStart), -1);
        const std::string_view text = markup.substr(textStart, closing - textStart);
        parsed.links.push_back({std::string(text), param});
        addText(parsed, text, int(parsed.links.size() - 1));
        plainStart = closing + 7;
        at = plainStart - 1;
    }
    addText(parsed, markup.substr(plainStart), -1);
    if (parsed.lines.size() > 1 && parsed.lines.back().empty())
        parsed.lines.pop_back();
    return parsed;
}

} // namespace korvane::ui
