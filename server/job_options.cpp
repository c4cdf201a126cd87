#include "job_options.h"

#include <charconv>
#include <stdexcept>

namespace korvane::server {
namespace {

[[noreturn]] void refuse(std::string_view name, std::string_view value) {
    throw std::invalid_argument("unsupported value '" + std::string(value) + "' for " + std::string(name));
}

int lineCount(std::string_view name, std::string_view value) {
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size() || number < MinimumLines ||
        number > MaximumLines) {
        refuse(name, value);
    }
    return number;
}

int modeNumber(std::string_view value) {
    for (int mode = 0; mode < static_cast<int>(std::size(ModeKeywords)); ++mode) {
        if (ModeKeywords[mode] == value) {
            return mode;
        }
    }
    refuse(ModeAttribute, value);
}

bool boolean(std::string_view name, std::string_view value) {
    if (value == "true" || value == "on") {
        return true;
    }
    if (value == "false" || value == "off") {
        return false;
    }
    refuse(name, value);
}

} // namespace

std::string codePagesKeyword(CodePagePair pair) {
    return std::to_string(pair.ansi) + "-" + std::to_string(pair.oem);
}

JobOptions parseJobOptions(const std::vector<std::pair<std::string, std::string>>& values) {
    JobOptions options;
    for (const auto& [name, value] : values) {
        if (name == ModeAttribute) {
            options.mode = modeNumber(value);
        } else if (name == PageLinesAttribute) {
            options.pageLines = lineCount(name, value);
        } else if (name == FeedAttribute) {
            if (value != "automatic" && value != "manual") {
                refuse(name, value);
            }
            options.automaticFeed = value == "automatic";
        } else if (name == PageLengthAttribute) {
            options.pageLength = lineCount(name, value);
        } else if (name == ConvertAttribute) {
            options.convert = boolean(name, value);
        } else if (name == CodePagesAttribute) {
            std::string pairText = value; // the keyword form has a '-' for the colon
            if (const auto dash = pairText.find('-'); dash != std::string::npos) {
                pairText[dash] = ':';
            }
            const auto pair = parseCodePagePair(pairText);
            if (!pair) {
                refuse(name, value);
            }
            options.codePages = *pair;
        } else if (name == PinsAttribute) {
            if (value != "9" && value != "24") {
                refuse(name, value);
            }
            options.pins = value == "9" ? 9 : 24;
        }
    }
    return options;
}

} // namespace korvane::server
