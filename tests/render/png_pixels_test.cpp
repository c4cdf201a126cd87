#include "preview/page.h"
#include "preview/stream_renderer.h"
#include "support/temp_dir.h"

#include <array>
#include <cairo.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace korvane::preview {
namespace {

using test::TempDir;

constexpr double Resolution = 144;
constexpr std::int32_t Line = UnitsPerInch / 6;
constexpr std::int32_t PrintLeft = UnitsPerInch / 4; // 8 in of print width centred on 8.5 in
constexpr std::int32_t Pica = UnitsPerInch / 10;
constexpr std::int32_t Condensed = 42;

// One line each, in the printer's own words: condensed, pica and double-width full blocks
// (PC437 0xDB), underlined text, a bit image, condensed bars.
std::string stream() {
    using namespace std::string_literals;
    std::string bitImage = "\x1BK\x10\x00"s;
    for (int column = 0; column < 8; ++column) {
        bitImage += "\xAA\x00"s;
    }
    std::string oneDotLine;
    for (int column = 0; column < 60; ++column) {
        oneDotLine += "\x80\x00\x00"s;
    }
    return "\x0F"s + std::string(20, '\xDB') + "\x12\n"s + // condensed blocks
           std::string(10, '\xDB') + "\n"s +               // pica blocks
           "\x1BW\x01\xDB\xDB\xDB\x1BW\x00\xDB\n"s +       // double width, then one pica
           "\x1B-\x01"
           "abc def\x1B-\x00 klm\n"s + // underlined, then not
           bitImage +
           "\n"s +                                                         // a bit image
           "\x0F"s + std::string(20, '|') + "\x12\n"s +                    // condensed bars
           "\x1B*\x27\x3C\x00"s + oneDotLine + "\n"s +                     // 24-dot columns, the top pin only
           "\x1B(-\x03\x00\x01\x02\x01    \x1B(-\x03\x00\x01\x02\x00"s +   // struck-through blanks
           "\x1B(-\x03\x00\x01\x03\x01    \x1B(-\x03\x00\x01\x03\x00\n"s + // overscored blanks
           "\x1BS\x00\xDB\x1BT\n"s +                                       // a superscript full block
           "\x1B \x24\xDB\xDB\x1B \x00\n"s;                                // two blocks 1/5 in apart
}

struct Picture {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface{nullptr, cairo_surface_destroy};

    static int pixels(double units) { return static_cast<int>(units * Resolution / UnitsPerInch); }
    int width() const { return cairo_image_surface_get_width(surface.get()); }
    int height() const { return cairo_image_surface_get_height(surface.get()); }
    bool inkAtPixel(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface.get());
        const auto pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
        const int green = (pixel >> 8) & 0xFF;
        return green < 128;
    }
    bool ink(double x, double y) const { return inkAtPixel(pixels(x), pixels(y)); }
    // 0 (paper) to 1 (black).
    double darknessAtPixel(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface.get());
        return (255 - (reinterpret_cast<const std::uint32_t*>(row)[x] >> 8 & 0xFF)) / 255.0;
    }
    // The inked stretches of a pixel row, as [first, last] pixel pairs.
    std::vector<std::pair<int, int>> inkRuns(int y) const {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < width(); ++x) {
            if (!inkAtPixel(x, y)) {
                continue;
            }
            if (runs.empty() || runs.back().second != x - 1) {
                runs.push_back({x, x});
            } else {
                runs.back().second = x;
            }
        }
        return runs;
    }
};

// The one page of a PC437 stream, drawn in folder.
void drawPage(const std::string& escp, const TempDir& folder, Picture& picture) {
    RenderSettings settings;
    settings.characterTable = CharacterTable::Pc437;
    settings.resolution = Resolution;
    StreamRenderer renderer(folder.pathOf("page.png"), settings);
    renderer.write(escp);
    ASSERT_EQ(renderer.finish(), 1u);
    picture.surface.reset(cairo_image_surface_create_from_png(folder.pathOf("page-1.png").c_str()));
    ASSERT_EQ(cairo_surface_status(picture.surface.get()), CAIRO_STATUS_SUCCESS);
}

class PngPixels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir;
        drawPage(stream(), *folder_, picture_);
    }
    static void TearDownTestSuite() {
        picture_.surface.reset();
        delete folder_;
    }

    static int middleOf(int line) { return Picture::pixels(line * Line + Line / 2); }

    static TempDir* folder_;
    static Picture picture_;
};

TempDir* PngPixels::folder_ = nullptr;
Picture PngPixels::picture_;

TEST_F(PngPixels, PageHasThePaperSizeAtTheResolution) {
    EXPECT_EQ(picture_.width(), 8.5 * Resolution);
    EXPECT_EQ(picture_.height(), 11 * Resolution);
}

// Black ink on white paper needs no colour: one grey byte a pixel (IHDR: bit depth 8, colour type 0).
TEST_F(PngPixels, PageIsEightBitGrey) {
    std::ifstream file(folder_->pathOf("page-1.png"), std::ios::binary);
    std::array<unsigned char, 26> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    ASSERT_TRUE(file) << "no PNG header";
    EXPECT_EQ(header[24], 8) << "bit depth";
    EXPECT_EQ(header[25], 0) << "colour type";
}

TEST_F(PngPixels, PaperIsWhiteAndInkBlack) {
    const auto pixel = [](int x, int y) {
        const unsigned char* row =
            cairo_image_surface_get_data(picture_.surface.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(picture_.surface.get());
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel(Picture::pixels(PrintLeft + Pica / 2), middleOf(1)), 0u); // inside a full block
}

struct BlockRow {
    const char* name;
    int line;
    std::int32_t width; // of the row of blocks, from the left edge of column 0
};

void PrintTo(const BlockRow& row, std::ostream* out) {
    *out << row.name;
}

class PngBlockRows : public PngPixels, public testing::WithParamInterface<BlockRow> {};

// Full blocks fill their cells: the row is one stretch of ink exactly as wide as its cells.
TEST_P(PngBlockRows, FillExactlyTheirCells) {
    const BlockRow& row = GetParam();
    const auto runs = picture_.inkRuns(middleOf(row.line));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].first, Picture::pixels(PrintLeft), 1);
    EXPECT_NEAR(runs[0].second + 1, Picture::pixels(PrintLeft + row.width), 1);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PngBlockRows,
                         testing::Values(BlockRow{"TwentyCondensed", 0, 20 * Condensed},
                                         BlockRow{"TenPica", 1, 10 * Pica},
                                         BlockRow{"ThreeDoubleWidthThenOnePica", 2, 3 * 2 * Pica + Pica}),
                         [](const testing::TestParamInfo<BlockRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PngPixels, CondensedBarsStandInTheMiddleOfTheirColumns) {
    const auto runs = picture_.inkRuns(middleOf(5));
    ASSERT_EQ(runs.size(), 20u);
    for (std::size_t column = 0; column < runs.size(); ++column) {
        const double centre = (runs[column].first + runs[column].second + 1) / 2.0;
        EXPECT_NEAR(centre, Picture::pixels(PrintLeft + (column + 0.5) * Condensed), 1.5)
            << "column " << column;
    }
}

TEST_F(PngPixels, UnderlineRunsUnderTheUnderlinedCellsAndTheBlankBetweenThem) {
    // From just below the baseline to the line's end.
    const int top = Picture::pixels(3 * Line + Line * 7 / 8);
    const int bottom = Picture::pixels(4 * Line) - 1;
    int underlineRows = 0;
    for (int y = top; y <= bottom; ++y) {
        const auto runs = picture_.inkRuns(y);
        if (runs.size() == 1 && std::abs(runs[0].first - Picture::pixels(PrintLeft)) <= 1 &&
            std::abs(runs[0].second + 1 - Picture::pixels(PrintLeft + 7 * Pica)) <= 1) {
            ++underlineRows;
        }
    }
    EXPECT_GE(underlineRows, 1) << "no row of ink under 'abc def' alone";
    // And nothing under " klm": the underline was turned off.
    for (int y = top; y <= bottom; ++y) {
        for (int x = Picture::pixels(PrintLeft + 8 * Pica); x < Picture::pixels(PrintLeft + 11 * Pica); ++x) {
            ASSERT_FALSE(picture_.inkAtPixel(x, y)) << "ink under 'klm' at " << x << "," << y;
        }
    }
}

// ESC K on a 24-pin printer: 60 dots per inch across and 1/60 in down; 0xAA in every other column
// strikes the first, third, fifth and seventh dot.
TEST_F(PngPixels, BitImageDotsStandWhereTheirPinsStruck) {
    constexpr std::int32_t Column = UnitsPerInch / 60;
    constexpr std::int32_t Pin = UnitsPerInch / 60;
    const std::int32_t top = 4 * Line;
    for (int column = 0; column < 16; ++column) {
        for (int pin = 0; pin < 8; ++pin) {
            const bool struck = column % 2 == 0 && pin % 2 == 0;
            const double x = PrintLeft + column * Column + Pin / 2.0;
            const double y = top + pin * Pin + Pin / 2.0;
            EXPECT_EQ(picture_.ink(x, y), struck) << "column " << column << ", pin " << pin;
        }
    }
}

// A line one 24-pin dot high is as thick as the pin's dot, about 1/120 in, so that it shows at any
// zoom: the ink summed down a pixel column through it.
TEST_F(PngPixels, OneDotLineIsAsThickAsThePinsDot) {
    const std::int32_t top = 6 * Line;
    const int x = Picture::pixels(PrintLeft + 30 * UnitsPerInch / 180 + 2);
    double thickness = 0;
    for (int y = Picture::pixels(top) - 4; y <= Picture::pixels(top + UnitsPerInch / 60) + 4; ++y) {
        thickness += picture_.darknessAtPixel(x, y);
    }
    EXPECT_NEAR(thickness, Resolution / 120, 0.2);
}

// Rows of the line (from its top, in pixels) with ink between two x positions in page units.
std::vector<int> inkedRows(const Picture& picture, int line, std::int32_t left, std::int32_t right) {
    std::vector<int> rows;
    const int top = Picture::pixels(line * Line);
    for (int y = top; y < Picture::pixels((line + 1) * Line); ++y) {
        for (int x = Picture::pixels(left) + 1; x < Picture::pixels(right) - 1; ++x) {
            if (picture.inkAtPixel(x, y)) {
                rows.push_back(y - top);
                break;
            }
        }
    }
    return rows;
}

TEST_F(PngPixels, StrikeThroughCrossesTheMiddleAndOverscoreRunsAlongTheTop) {
    const auto struck = inkedRows(picture_, 7, PrintLeft, PrintLeft + 4 * Pica);
    ASSERT_FALSE(struck.empty()) << "no strike-through";
    EXPECT_GE(struck.front(), Picture::pixels(Line * 2 / 5));
    EXPECT_LE(struck.back(), Picture::pixels(Line * 3 / 4));
    const auto overscored = inkedRows(picture_, 7, PrintLeft + 4 * Pica, PrintLeft + 8 * Pica);
    ASSERT_FALSE(overscored.empty()) << "no overscore";
    EXPECT_LE(overscored.back(), Picture::pixels(Line / 8));
}

// A superscript full block: two thirds of a cell wide in the middle of its cell, in the line's top.
TEST_F(PngPixels, SuperscriptIsASmallerCharacterInAFullCell) {
    const auto runs = picture_.inkRuns(Picture::pixels(8 * Line + Line / 4));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].first, Picture::pixels(PrintLeft + Pica / 6), 1);
    EXPECT_NEAR(runs[0].second + 1, Picture::pixels(PrintLeft + Pica * 5 / 6), 1);
    EXPECT_TRUE(picture_.inkRuns(Picture::pixels(8 * Line + Line * 9 / 10)).empty());
}

TEST_F(PngPixels, ExtraSpaceSeparatesFullCells) {
    const auto runs = picture_.inkRuns(middleOf(9));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0].second + 1 - runs[0].first, Picture::pixels(Pica), 1);
    EXPECT_NEAR(runs[1].first, Picture::pixels(PrintLeft + Pica + UnitsPerInch / 5), 1);
    EXPECT_NEAR(runs[1].second + 1 - runs[1].first, Picture::pixels(Pica), 1);
}

// Each character stays in its 1/6 in line, as on paper: full blocks fill it and meet the next
// line's, accented capitals and descenders leave the lines above and below blank.
TEST(PngGlyphBox, CharactersStayInTheirLine) {
    using namespace std::string_literals;
    TempDir folder;
    Picture picture;
    // Lines 0 and 1 full blocks, 2 blank, 3 tall and deep letters (É Å g j y), 4 blank.
    drawPage(std::string(4, '\xDB') + "\r\n"s + std::string(4, '\xDB') + "\r\n\r\n\x90\x8F\x90gjy|\r\n"s,
             folder, picture);
    const int blockColumn = Picture::pixels(PrintLeft + Pica / 2);
    const auto rowsOfInk = [&](int fromLine, int toLine, int left, int right) {
        int rows = 0;
        for (int y = Picture::pixels(fromLine * Line); y < Picture::pixels(toLine * Line); ++y) {
            for (int x = left; x < right; ++x) {
                if (picture.darknessAtPixel(x, y) >= 0.25) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    EXPECT_EQ(rowsOfInk(0, 2, blockColumn, blockColumn + 1), Picture::pixels(2 * Line))
        << "a gap between blocks";
    const int textLeft = Picture::pixels(PrintLeft);
    const int textRight = Picture::pixels(PrintLeft + 7 * Pica);
    EXPECT_EQ(rowsOfInk(2, 3, textLeft, textRight), 0) << "blocks or capitals reach into the line between";
    EXPECT_GT(rowsOfInk(3, 4, textLeft, textRight), Picture::pixels(Line) / 2);
    EXPECT_EQ(rowsOfInk(4, 5, textLeft, textRight), 0) << "descenders reach into the next line";
}

} // namespace
} // namespace korvane::preview
