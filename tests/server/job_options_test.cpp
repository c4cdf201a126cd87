/*
 * Checks how parseJobOptions turns pairs of attribute name and value into the settings of a job.
 * It covers a full set of attributes, an empty list that leaves the defaults, and values that must
 * be refused with std::invalid_argument.
 */
#include "server/job_options.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace korvane::server {
namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

TEST(JobOptions, ReadsEveryVendorAttribute) {
    // The mode, page lines, feed, conversion and pins differ from the defaults checked below, so
    // an attribute that was ignored would show.
    const JobOptions options = parseJobOptions({{"korvane-mode", "condensed-elite"},
                                                {"korvane-page-lines", "72"},
                                                {"korvane-feed", "manual"},
                                                {"korvane-page-length", "30"},
                                                {"korvane-convert", "false"},
                                                {"korvane-codepages", "1251:866"},
                                                {"korvane-pins", "24"}});
    EXPECT_EQ(options.mode, 3);
    EXPECT_EQ(options.pageLines, 72);
    EXPECT_FALSE(options.automaticFeed);
    EXPECT_EQ(options.pageLength, 30);
    EXPECT_FALSE(options.convert);
    // The extra parentheses keep the macro from taking the comma inside the braces as one between
    // its arguments.
    EXPECT_EQ(options.codePages, (CodePagePair{1251, 866}));
    EXPECT_EQ(options.pins, 24);
}

TEST(JobOptions, TakesTheCodePagesAsAnIppKeyword) {
    // The hyphen is accepted beside the colon used above, as IPP keywords have no colon.
    // codePagesKeyword writes the hyphen form.
    EXPECT_EQ(parseJobOptions({{"korvane-codepages", "1250-852"}}).codePages, (CodePagePair{1250, 852}));
    EXPECT_EQ(codePagesKeyword({1251, 866}), "1251-866");
}

TEST(JobOptions, WithoutAttributesPrintsAsKorvanePrintDoes) {
    const JobOptions options = parseJobOptions({});
    EXPECT_EQ(options.mode, 0);
    EXPECT_EQ(options.pageLines, 66);
    EXPECT_TRUE(options.automaticFeed);
    EXPECT_TRUE(options.convert);
    EXPECT_EQ(options.pins, 9);
}

class RefusedValue : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(RefusedValue, NamesTheAttribute) {
    try {
        parseJobOptions({GetParam()});
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        // Only the attribute's name is looked for, so the rest of the message may change freely.
        EXPECT_NE(std::string(error.what()).find(GetParam().first), std::string::npos) << error.what();
    }
}

// Covers unknown words, page lines of 0 and 1001, a number with text after it, a code page without
// its partner, and a pin count that is a number but not a supported one.
INSTANTIATE_TEST_SUITE_P(
    JobOptions, RefusedValue,
    testing::Values(std::pair{"korvane-mode", "bold"}, std::pair{"korvane-page-lines", "0"},
                    std::pair{"korvane-page-lines", "1001"}, std::pair{"korvane-page-length", "12x"},
                    std::pair{"korvane-feed", "auto"}, std::pair{"korvane-convert", "yes"},
                    std::pair{"korvane-codepages", "866"}, std::pair{"korvane-pins", "18"}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores here, so hyphens are replaced; the
        // index keeps names apart even if a row is repeated.
        std::string name = info.param.first + "_" + info.param.second;
        std::replace(name.begin(), name.end(), '-', '_');
        return name + "_" + std::to_string(info.index);
    });

} // namespace
} // namespace korvane::server
