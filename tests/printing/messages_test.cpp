#include "printing/messages.h"

#include <gtest/gtest.h>

namespace korvane::test {
namespace {

TEST(MessagesTest, ArgumentTakesThePlaceholder) {
    EXPECT_EQ(formatMessage(messages::FileNotExist, "C:\\a b.txt"), "File: C:\\a b.txt not exist.");
    EXPECT_EQ(formatMessage(messages::ErrorOpenPrinter, ""), "Error open printer: .");
    EXPECT_EQ(formatMessage(messages::ErrorWritingToPrinter, "%s"), "Error writing to printer: %s.");
}

TEST(MessagesTest, ErrorBoxAddsAFullStopAfterCharactersAboveIt) {
    const std::vector<std::pair<std::string, std::string>> table{{"File not found", "File not found."},
                                                                 {"I/O error 32", "I/O error 32."},
                                                                 {"Done.", "Done."},
                                                                 {"(see log)", "(see log)"},
                                                                 {"Stop!", "Stop!"},
                                                                 {"trailing ", "trailing "},
                                                                 {"", ""},
                                                                 {"x/", "x/."},
                                                                 {"\xC0", "\xC0."},
                                                                 {"a-", "a-"}};
    for (const auto& [message, shown] : table) {
        EXPECT_EQ(errorBoxText(message), shown) << message;
    }
}

} // namespace
} // namespace korvane::test
