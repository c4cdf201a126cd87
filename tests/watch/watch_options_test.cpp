#include "watch_options.h"

#include <gtest/gtest.h>

namespace korvane::watch {
namespace {

TEST(WatchOptionsTest, DefaultsAndTheSharedJobOptions) {
    const WatchOptions defaults = parseWatchOptions({"/inbox"});
    EXPECT_EQ(defaults.folders, std::vector<std::string>{"/inbox"});
    EXPECT_EQ(defaults.settle, std::chrono::milliseconds(1000));
    EXPECT_EQ(defaults.idle, std::chrono::milliseconds(3000));
    EXPECT_FALSE(defaults.once || defaults.deletePrinted || defaults.stream);

    const WatchOptions options = parseWatchOptions(
        {"-P", "Office", "-H", "host:631", "-m", "condensed", "-l", "72", "--manual-feed", "70",
         "--no-convert", "--codepages", "1251:866", "--settle", "250", "--delete", "--once", "a", "b"});
    EXPECT_EQ(options.printer, "Office");
    EXPECT_EQ(options.server, "host:631");
    EXPECT_EQ(options.mode, 2);
    EXPECT_EQ(options.pageLines, 72);
    EXPECT_EQ(options.manualPageLength, 70);
    EXPECT_FALSE(options.convert);
    EXPECT_EQ(options.settle, std::chrono::milliseconds(250));
    EXPECT_TRUE(options.deletePrinted && options.once);
    EXPECT_EQ(options.folders, (std::vector<std::string>{"a", "b"}));

    const WatchOptions stream = parseWatchOptions({"-o", "/dev/usb/lp0", "--stream", "-", "--idle", "500"});
    EXPECT_EQ(stream.output, "/dev/usb/lp0");
    EXPECT_EQ(stream.stream, "-");
    EXPECT_EQ(stream.idle, std::chrono::milliseconds(500));
}

struct UsageCase {
    std::string label;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const UsageCase& usageCase, std::ostream* out) {
    *out << usageCase.label;
}

class WatchUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(WatchUsage, IsRefusedWithItsReason) {
    try {
        parseWatchOptions(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const cli::UsageError& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, WatchUsage,
    testing::Values(
        UsageCase{"NoFolder", {"-P", "Q"}, "no folder to watch"},
        UsageCase{
            "TwoDestinations", {"-P", "Q", "-o", "x", "f"}, "--output and --printer exclude each other"},
        UsageCase{"NegativeSettle", {"--settle", "-5", "f"}, "--settle needs milliseconds, not '-5'"},
        UsageCase{"WordIdle", {"--idle", "soon", "f"}, "--idle needs milliseconds, not 'soon'"},
        UsageCase{
            "StreamIntoTwoFolders", {"--stream", "-", "a", "b"}, "a stream's jobs go into one folder, not 2"},
        UsageCase{"JobOptionChecked",
                  {"-m", "bold", "f"},
                  "unknown mode 'bold' (standard, standard-elite, condensed, condensed-elite or 0-3)"},
        UsageCase{"UnknownOption", {"--preview", "x.pdf", "f"}, "unknown option --preview"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.label; });

} // namespace
} // namespace korvane::watch
