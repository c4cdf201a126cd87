/*
 * Pins down how EscpParser splits a byte stream into text, commands, images and raster data, and
 * how many bytes it takes for each. A RecordingHandler turns every callback into a short string,
 * and the tests compare the collected list, in order, with the expected one. Each table case runs
 * twice, fed whole and fed byte by byte, so the reported events must not depend on where the input
 * is cut. Two further tests cover dropping a half-read command and entering one without an ESC
 * byte.
 */
#include "escp_test_support.h"
#include "preview/escp_parser.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

namespace korvane::preview {
namespace {

// Each byte gets a leading space, so the result can be appended straight to a label: 0x41 gives "
// 41". An empty span gives an empty string, which is why a command without parameters reads just
// "ESC E".
std::string hex(std::span<const unsigned char> bytes) {
    std::string text;
    for (const unsigned char byte : bytes) {
        // Holds the space, two digits and the terminating NUL.
        char two[4];
        std::snprintf(two, sizeof two, " %02X", byte);
        text += two;
    }
    return text;
}

// Writes down what the parser reports, one line per event.
class RecordingHandler : public EscpStreamHandler {
public:
    std::vector<std::string> events;

    void text(unsigned char byte) override { events.push_back("text" + hex({&byte, 1})); }
    // The command letter is written as a character but its parameters in hex, so ESC C with 66
    // becomes "ESC C 42".
    void command(unsigned char command, std::span<const unsigned char> parameters) override {
        events.push_back(std::string("ESC ") + static_cast<char>(command) + hex(parameters));
    }
    // The two length bytes are not part of data, and data may be shorter than the length sent: ten
    // bytes are consumed in the table below, but only the first eight arrive here.
    void extendedCommand(unsigned char letter, std::span<const unsigned char> data) override {
        events.push_back(std::string("ESC ( ") + static_cast<char>(letter) + hex(data));
    }
    // Bytes inside ESC ( ^ arrive here one at a time, so 1B and 0D count as characters and start
    // no command. The closing "ESC ( ^" event follows with no data.
    void dataCharacter(unsigned char byte) override { events.push_back("data" + hex({&byte, 1})); }
    void imageStart(const ImageMode& mode) override {
        events.push_back("image " + std::to_string(mode.step) + (mode.drawn ? "" : " hidden"));
    }
    // One call per complete column, whose size depends on the mode: one, two, three or six bytes
    // in the cases below.
    void imageColumn(std::span<const unsigned char> column) override {
        events.push_back("column" + hex(column));
    }
    // Written as row pitch, step, then rows x dots. Density bytes 10 and 20 come out as 2 and 4, a
    // fifth of each.
    void rasterStart(const RasterBand& band) override {
        events.push_back("raster " + std::to_string(band.rowPitch) + " " + std::to_string(band.step) + " " +
                         std::to_string(band.rows) + "x" + std::to_string(band.dotsPerRow) +
                         (band.drawn ? "" : " hidden"));
    }
    // A compressed run is reported once with its repeat count, while plain data comes as single
    // bytes with a count of 1.
    void rasterData(unsigned char byte, std::uint32_t count) override {
        events.push_back("bytes" + hex({&byte, 1}) + " x" + std::to_string(count));
    }
};

// The command streams end in 'A', which must come out as "text 41". If the parser took a byte too
// few or too many, that last event would be preceded by stray text or go missing.
struct ParserCase {
    const char* name;
    std::string stream;
    std::vector<std::string> events;
};

void PrintTo(const ParserCase& c, std::ostream* out) {
    *out << c.name;
}

class EscpParserTest : public testing::TestWithParam<ParserCase> {};

TEST_P(EscpParserTest, ReportsTheStreamsParts) {
    RecordingHandler handler;
    EscpParser parser(handler);
    parser.feed(GetParam().stream);
    EXPECT_EQ(handler.events, GetParam().events);
}

// Needs the parser to keep its state between calls, even in the middle of a parameter list or an
// image column.
TEST_P(EscpParserTest, ReportsTheSameWhenFedByteByByte) {
    RecordingHandler handler;
    EscpParser parser(handler);
    for (const char byte : GetParam().stream) {
        parser.feed(std::string_view(&byte, 1));
    }
    EXPECT_EQ(handler.events, GetParam().events);
}

// Nine dots need two bytes a row, so two raster rows take four. In compressed data 0xFF repeats
// the next byte twice and 0 introduces one literal byte, filling the three bytes of 24 dots; 0xFD
// asks for four repeats, but an 8-dot band has room for one. The downloaded character declares
// width 1 and so has three data bytes to skip. Tab lists end at NUL or after 32 entries, and for
// ESC b the first zero is the channel, not the end.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EscpParserTest,
    testing::Values(
        ParserCase{"TextAndControls", "A\r\n", {"text 41", "text 0D", "text 0A"}},
        ParserCase{"NoParameters", bytes({ESC, 'E', 'A'}), {"ESC E", "text 41"}},
        ParserCase{"OneParameter", bytes({ESC, 'R', 2, 'A'}), {"ESC R 02", "text 41"}},
        ParserCase{"ParameterMayBeAControlCode", bytes({ESC, '!', ESC, 'A'}), {"ESC ! 1B", "text 41"}},
        ParserCase{"TwoParameters", bytes({ESC, '$', 1, 2, 'A'}), {"ESC $ 01 02", "text 41"}},
        ParserCase{"ThreeParameters", bytes({ESC, ':', 0, 0, 0, 'A'}), {"ESC : 00 00 00", "text 41"}},
        ParserCase{"FormLengthInLines", bytes({ESC, 'C', 66, 'A'}), {"ESC C 42", "text 41"}},
        ParserCase{"FormLengthInInches", bytes({ESC, 'C', 0, 11, 'A'}), {"ESC C 00 0B", "text 41"}},
        ParserCase{"TabsEndAtNul", bytes({ESC, 'D', 8, 16, 0, 'A'}), {"ESC D 08 10 00", "text 41"}},
        ParserCase{"TabsEndAfterThirtyTwo",
                   bytes({ESC, 'D'}) + std::string(32, '\x01') + "A",
                   {"ESC D" + hex(std::vector<unsigned char>(32, 1)), "text 41"}},
        ParserCase{
            "VerticalChannelTabsHaveAChannelFirst", bytes({ESC, 'b', 0, 0, 'A'}), {"ESC b 00 00", "text 41"}},
        ParserCase{"UnknownCommandTakesNoParameter", bytes({ESC, '~', 'A'}), {"ESC ~", "text 41"}},
        ParserCase{"ExtendedKeepsEightDataBytes",
                   bytes({ESC, '(', 'x', 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 'A'}),
                   {"ESC ( x 01 02 03 04 05 06 07 08", "text 41"}},
        ParserCase{"ExtendedWithoutData", bytes({ESC, '(', 'x', 0, 0, 'A'}), {"ESC ( x", "text 41"}},
        ParserCase{"PrintDataAsCharacters",
                   bytes({ESC, '(', '^', 2, 0, ESC, 0x0D, 'A'}),
                   {"data 1B", "data 0D", "ESC ( ^", "text 41"}},
        ParserCase{"EightDotImage",
                   bytes({ESC, 'K', 2, 0, 0x80, 0x01, 'A'}),
                   {"image 12", "column 80", "column 01", "text 41"}},
        ParserCase{"TwentyFourDotImage",
                   bytes({ESC, '*', 39, 1, 0, 1, 2, 3, 'A'}),
                   {"image 4", "column 01 02 03", "text 41"}},
        ParserCase{"FortyEightDotImage",
                   bytes({ESC, '*', 72, 1, 0, 1, 2, 3, 4, 5, 6, 'A'}),
                   {"image 2", "column 01 02 03 04 05 06", "text 41"}},
        ParserCase{"UnknownImageModeIsConsumedHidden",
                   bytes({ESC, '*', 8, 1, 0, 'Z', 'A'}),
                   {"image 0 hidden", "column 5A", "text 41"}},
        ParserCase{"EmptyImage", bytes({ESC, 'L', 0, 0, 'A'}), {"image 6", "text 41"}},
        ParserCase{
            "SeventyTwoDotImage", bytes({ESC, '*', 5, 1, 0, 'Z', 'A'}), {"image 10", "column 5A", "text 41"}},
        ParserCase{"NineDotImageTakesTwoBytesAColumn",
                   bytes({ESC, '^', 0, 1, 0, 'Z', 'Z', 'A'}),
                   {"image 12", "column 5A 5A", "text 41"}},
        ParserCase{
            "DownloadIsSkipped", bytes({ESC, '&', 0, 'A', 'A', 0, 1, 0, 'Z', 'Z', 'Z', 'A'}), {"text 41"}},
        ParserCase{
            "DownloadWithLastBeforeFirstHasNoCharacters", bytes({ESC, '&', 0, 'B', 'A', 'A'}), {"text 41"}},
        ParserCase{"RasterRows",
                   bytes({ESC, '.', 0, 10, 20, 2, 9, 0, 'Z', 'Z', 'Z', 'Z', 'A'}),
                   {"raster 2 4 2x9", "bytes 5A x1", "bytes 5A x1", "bytes 5A x1", "bytes 5A x1", "text 41"}},
        ParserCase{"RasterInUnknownDensityIsConsumedHidden",
                   bytes({ESC, '.', 0, 0, 0, 1, 9, 0, 'Z', 'Z', 'A'}),
                   {"raster 0 0 1x9 hidden", "bytes 5A x1", "bytes 5A x1", "text 41"}},
        ParserCase{"CompressedRasterCountsDecodedBytes",
                   bytes({ESC, '.', 1, 0, 0, 1, 24, 0, 0xFF, 'Z', 0, 'Z', 'A'}),
                   {"raster 0 0 1x24 hidden", "bytes 5A x2", "bytes 5A x1", "text 41"}},
        ParserCase{"CompressedRunIsCutAtTheBandsEnd",
                   bytes({ESC, '.', 1, 10, 10, 1, 8, 0, 0xFD, 'Z', 'A'}),
                   {"raster 2 2 1x8", "bytes 5A x1", "text 41"}}),
    [](const auto& info) { return info.param.name; });

// ESC $ still waits for its second parameter here. Without abandon, 'A' would be taken as that
// parameter and reported as "ESC $ 01 41".
TEST(EscpParser, AbandonDropsTheUnfinishedCommand) {
    RecordingHandler handler;
    EscpParser parser(handler);
    parser.feed(bytes({ESC, '$', 1}));
    parser.abandon();
    parser.feed("A");
    EXPECT_EQ(handler.events, std::vector<std::string>{"text 41"});
}

// Puts the parser in the state it has after reading an ESC byte, so 'E' is a command instead of
// text. The effect covers that one command, and 'A' is text again.
TEST(EscpParser, BeginEscapeMakesTheNextByteACommand) {
    RecordingHandler handler;
    EscpParser parser(handler);
    parser.beginEscape();
    parser.feed("EA");
    EXPECT_EQ(handler.events, (std::vector<std::string>{"ESC E", "text 41"}));
}

} // namespace
} // namespace korvane::preview
