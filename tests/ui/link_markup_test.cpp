/*
 * Checks how parseLinkMarkup turns a caption with link tags into lines of text runs and a separate
 * list of links. A run names its link by the index in that list, or -1 for plain text. One test
 * compares both results for each case, so a run's number and the link it refers to are checked
 * together.
 */
#include "ui/link_markup.h"

#include <gtest/gtest.h>
#include <ostream>

namespace korvane::ui {

// Stands outside the unnamed namespace because gtest finds it through the namespace of LinkMarkup;
// inside, the lookup would miss it.
void PrintTo(const LinkMarkup::Run& run, std::ostream* out) {
    *out << '"' << run.text << "\" link " << run.link;
}

void PrintTo(const LinkMarkup::Link& link, std::ostream* out) {
    *out << '"' << link.text << "\" param \"" << link.param << '"';
}

namespace {

using Line = std::vector<LinkMarkup::Run>;
using Lines = std::vector<Line>;
using Links = std::vector<LinkMarkup::Link>;

struct MarkupCase {
    const char* name;
    const char* markup;
    Lines lines;
    Links links;
};

void PrintTo(const MarkupCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseLinkMarkup : public testing::TestWithParam<MarkupCase> {};

TEST_P(ParseLinkMarkup, SplitsLinesAndLinks) {
    const LinkMarkup parsed = parseLinkMarkup(GetParam().markup);
    EXPECT_EQ(parsed.lines, GetParam().lines);
    EXPECT_EQ(parsed.links, GetParam().links);
}

// A CR, an LF or a CR LF pair each break the line once, so "c\r\n\r\nd" has one empty line between
// c and d. A break at the very end adds no line, yet empty markup still gives one empty line. A
// link across a break becomes two runs with the same index, and its text keeps the break. Tags
// that are unclosed, unknown or left over stay in the text as typed.
INSTANTIATE_TEST_SUITE_P(
    Captions, ParseLinkMarkup,
    testing::Values(
        MarkupCase{"about_link_with_closing_break", "<link>About</link>\r\n", Lines{{{"About", 0}}},
                   Links{{"About", ""}}},
        MarkupCase{"prompt_and_link_on_two_lines", "Visit: \r\n<link>https://x.org/</link>\r\n",
                   Lines{{{"Visit: ", -1}}, {{"https://x.org/", 0}}}, Links{{"https://x.org/", ""}}},
        MarkupCase{"plain_text", "no link", Lines{{{"no link", -1}}}, Links{}},
        MarkupCase{"empty", "", Lines{{}}, Links{}},
        MarkupCase{"two_links_numbered_in_order", "<link>a</link> and <link>b</link>",
                   Lines{{{"a", 0}, {" and ", -1}, {"b", 1}}}, Links{{"a", ""}, {"b", ""}}},
        MarkupCase{"parameter", "<link=mail>write</link>", Lines{{{"write", 0}}}, Links{{"write", "mail"}}},
        MarkupCase{"quoted_parameter", "<link=\"p q\">x</link>", Lines{{{"x", 0}}}, Links{{"x", "p q"}}},
        MarkupCase{"tags_in_any_case", "<LINK>Up</Link>", Lines{{{"Up", 0}}}, Links{{"Up", ""}}},
        MarkupCase{"line_breaks_of_every_kind", "a\rb\nc\r\n\r\nd",
                   Lines{{{"a", -1}}, {{"b", -1}}, {{"c", -1}}, {}, {{"d", -1}}}, Links{}},
        MarkupCase{"link_across_a_line_break", "<link>one\r\ntwo</link>", Lines{{{"one", 0}}, {{"two", 0}}},
                   Links{{"one\r\ntwo", ""}}},
        MarkupCase{"unclosed_tag_is_text", "<link>open", Lines{{{"<link>open", -1}}}, Links{}},
        MarkupCase{"other_tag_is_text", "<linked>x</link>", Lines{{{"<linked>x</link>", -1}}}, Links{}},
        MarkupCase{"first_closing_tag_ends_the_link", "<link>a</link>b</link>",
                   Lines{{{"a", 0}, {"b</link>", -1}}}, Links{{"a", ""}}}));

} // namespace
} // namespace korvane::ui
