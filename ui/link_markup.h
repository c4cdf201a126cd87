#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane::ui {

// A link label's text: links are marked with "<link>" and "</link>" (or "<link=param>", the
// parameter optionally in double quotes; tags in any case), and CR LF, CR or LF break lines.
struct LinkMarkup {
    // A stretch of one line drawn alike; link is the link's number, -1 for plain text.
    struct Run {
        std::string text;
        int link = -1;
        bool operator==(const Run&) const = default;
    };
    struct Link {
        std::string text;  // what the link shows, reported as LinkText on a click
        std::string param; // reported as LinkParam; empty for a tag without one
        bool operator==(const Link&) const = default;
    };

    std::vector<std::vector<Run>> lines; // at least one; a closing line break adds no empty line
    std::vector<Link> links;             // numbered from 0 in the order of the text
};

LinkMarkup parseLinkMarkup(std::string_view markup);

} // namespace korvane::ui
