#include "options.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korvane::cli {
namespace {

TEST(OptionsTest, DefaultsMatchAFreshWindow) {
    const Options options = parseOptions({"report.txt"});
    EXPECT_EQ(options.file, "report.txt");
    EXPECT_FALSE(options.output.has_value());
    EXPECT_FALSE(options.printer.has_value()) << "the spooler's default printer";
    EXPECT_EQ(options.server, "") << "the spooler's default server";
    EXPECT_FALSE(options.listPrinters);
    EXPECT_EQ(options.mode, 0);
    EXPECT_EQ(options.pageLines, 66);
    EXPECT_FALSE(options.manualPageLength.has_value()) << "automatic feed";
    EXPECT_TRUE(options.convert);
    EXPECT_FALSE(options.codePages.has_value());
    EXPECT_FALSE(options.quiet);
}

TEST(OptionsTest, EveryOptionInShortAndLongForm) {
    const Options options =
        parseOptions({"-o", "out.prn", "-m", "condensed-elite", "-l", "-2.5", "--manual-feed=70.9",
                      "--no-convert", "--codepages", "1251:866", "-q", "in.txt"});
    EXPECT_EQ(options.output, "out.prn");
    EXPECT_EQ(options.mode, 3);
    EXPECT_EQ(options.pageLines, -2.5);
    EXPECT_EQ(options.manualPageLength, 70.9);
    EXPECT_FALSE(options.convert);
    EXPECT_EQ(options.codePages, (CodePagePair{1251, 866}));
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.file, "in.txt");

    const Options longForm = parseOptions({"--output=-", "--mode", "1", "--page-lines", "0", "--quiet", "x"});
    EXPECT_EQ(longForm.output, "-");
    EXPECT_EQ(longForm.mode, 1);
    EXPECT_EQ(longForm.pageLines, 0);
    EXPECT_TRUE(longForm.quiet);
}

TEST(OptionsTest, PrinterAndServerInShortAndLongForm) {
    const Options options = parseOptions({"-P", "Lab 2", "-H", "print.example:8631", "in.txt"});
    EXPECT_EQ(options.printer, "Lab 2");
    EXPECT_EQ(options.server, "print.example:8631");
    EXPECT_FALSE(options.listPrinters);

    const Options longForm = parseOptions({"--printer=Epson", "--server", "/run/cups/cups.sock", "in.txt"});
    EXPECT_EQ(longForm.printer, "Epson");
    EXPECT_EQ(longForm.server, "/run/cups/cups.sock");
}

TEST(OptionsTest, ListingPrintersNeedsNoFile) {
    EXPECT_TRUE(parseOptions({"-L"}).listPrinters);
    const Options options = parseOptions({"--list-printers", "--server=localhost:631"});
    EXPECT_TRUE(options.listPrinters);
    EXPECT_EQ(options.server, "localhost:631");
}

TEST(OptionsTest, ModesByNameAndNumber) {
    const std::vector<std::pair<std::string, int>> table{
        {"standard", 0}, {"standard-elite", 1}, {"condensed", 2}, {"condensed-elite", 3}, {"0", 0}, {"3", 3}};
    for (const auto& [text, mode] : table) {
        EXPECT_EQ(parseOptions({"-m", text, "f"}).mode, mode) << text;
    }
}

TEST(OptionsTest, HelpAndVersionNeedNoFile) {
    EXPECT_TRUE(parseOptions({"--help"}).help);
    EXPECT_TRUE(parseOptions({"-V"}).version);
}

TEST(OptionsTest, MistakesAreUsageErrors) {
    const std::vector<std::vector<std::string>> mistakes{{},                           // no file
                                                         {"a.txt", "b.txt"},           // two files
                                                         {"-m", "draft", "f"},         // unknown mode
                                                         {"-m", "4", "f"},             // mode out of range
                                                         {"-l", "many", "f"},          // not a number
                                                         {"-l", "66x", "f"},           // trailing garbage
                                                         {"-l", "nan", "f"},           // not a finite number
                                                         {"--manual-feed", "", "f"},   // empty number
                                                         {"--codepages", "1251", "f"}, // no OEM page
                                                         {"-x", "f"},                  // unknown option
                                                         {"--bogus", "f"},             // unknown long option
                                                         {"f", "-o"},                  // value missing
                                                         {"f", "-P"},                  // printer missing
                                                         {"-o", "x", "-P", "p", "f"}}; // file and printer
    for (const auto& arguments : mistakes) {
        EXPECT_THROW(parseOptions(arguments), UsageError) << ::testing::PrintToString(arguments);
    }
}

TEST(OptionsTest, RepeatedParsingStartsAfresh) {
    EXPECT_EQ(parseOptions({"-q", "first"}).file, "first");
    const Options second = parseOptions({"second"});
    EXPECT_EQ(second.file, "second");
    EXPECT_FALSE(second.quiet);
}

} // namespace
} // namespace korvane::cli
