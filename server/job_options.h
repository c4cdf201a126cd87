#pragma once

#include "printing/code_page.h"
#include "printing/job_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::server {

// The vendor attributes a printer takes, each with NAME-default and NAME-supported.
inline constexpr std::string_view ModeAttribute = "korvane-mode";
inline constexpr std::string_view PageLinesAttribute = "korvane-page-lines";
inline constexpr std::string_view FeedAttribute = "korvane-feed";
inline constexpr std::string_view PageLengthAttribute = "korvane-page-length";
inline constexpr std::string_view ConvertAttribute = "korvane-convert";
inline constexpr std::string_view CodePagesAttribute = "korvane-codepages"; // 1251:866 or 1251-866
inline constexpr std::string_view PinsAttribute = "korvane-pins";

// The mode keywords in the engine's order of mode numbers.
inline constexpr std::string_view ModeKeywords[] = {"standard", "standard-elite", "condensed",
                                                    "condensed-elite"};
// Page lines and page length take whole numbers in this range.
inline constexpr int MinimumLines = 1;
inline constexpr int MaximumLines = 1000;

// The settings of one job, from the job's attributes over the printer's defaults.
struct JobOptions {
    int mode = 0;
    int pageLines = 66;
    bool automaticFeed = true;
    int pageLength = 66;
    bool convert = true;
    CodePagePair codePages = defaultCodePages();
    int pins = 9;
};

// A code-page pair as an IPP keyword: 1251-866.
std::string codePagesKeyword(CodePagePair pair);

// Reads NAME=VALUE pairs as PAPPL hands them over; throws std::invalid_argument naming the first
// value it cannot take.
JobOptions parseJobOptions(const std::vector<std::pair<std::string, std::string>>& values);

// The engine's view of those settings for one job.
class JobOptionSettings final : public JobSettings {
public:
    JobOptionSettings(const JobOptions& options, std::string printerName)
        : options_(options), printerName_(std::move(printerName)) {}

    std::string printerName() override { return printerName_; }
    int printMode() override { return options_.mode; }
    bool convertToOem() override { return options_.convert; }
    double pageLines() override { return options_.pageLines; }
    bool automaticFeed() override { return options_.automaticFeed; }
    double manualPageLength() override { return options_.pageLength; }

private:
    const JobOptions& options_;
    std::string printerName_;
};

} // namespace korvane::server
