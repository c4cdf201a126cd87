#include "page_painter.h"

#include "text_grid.h"

#include <cmath>
#include <numbers>

namespace korvane::preview {
namespace {

constexpr double PointsPerUnit = 72.0 / UnitsPerInch;
// The font's size as a fraction of the cell's height: every letter, accented capitals and
// descenders included, fits the cell, as on the printer. (Much smaller, text extraction would no
// longer see a 10 cpi glyph as filling its cell: pdftotext measures blanks by the font's height,
// and at 0.8 reads a blank as three.)
double emPerCell(const PageFont& font) {
    return 1 / font.lettersPerEm();
}
// The underline below the baseline as a fraction of the cell's height, the strike-through above
// it as a fraction of the font's size (the middle of a lowercase letter).
constexpr double UnderlineBelowBaseline = 0.1;
constexpr double StrikeThroughAboveBaseline = 0.35;
constexpr double ScoreThickness = 0.05;
constexpr double ScriptScale = static_cast<double>(ScriptSize::num) / ScriptSize::den;
// Italic characters lean by this much of their height.
constexpr double Slant = 0.2;

constexpr Attributes Heavy = attribute::Bold | attribute::DoubleStrike;

double points(std::int32_t units) {
    return units * PointsPerUnit;
}

constexpr Attributes Scripts = attribute::Superscript | attribute::Subscript;

constexpr Attributes FontAttributes =
    Heavy | attribute::Italic | Scripts | attribute::Proportional | attribute::DoubleWidth;

// Proportional characters differ in width, and are one font nonetheless.
bool sameFont(const Glyph& first, const Glyph& second) {
    return (first.width == second.width || (first.attributes & attribute::Proportional) != 0) &&
           first.height == second.height && ((first.attributes ^ second.attributes) & FontAttributes) == 0;
}

} // namespace

// Glyphs on one line in one font: shown with one call.
struct PagePainter::Run {
    const Glyph* first;
    const Glyph* last; // one past
};

void PagePainter::paint(cairo_t* context, const Page& page) {
    cairo_set_source_rgb(context, 0, 0, 0);
    // Outlines as designed, not snapped to the pixels of a picture: a capital would grow into the
    // line above.
    cairo_font_options_t* const unhinted = cairo_font_options_create();
    cairo_font_options_set_hint_style(unhinted, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(unhinted, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(context, unhinted);
    cairo_font_options_destroy(unhinted);
    const Glyph* const end = page.glyphs.data() + page.glyphs.size();
    const Glyph* start = page.glyphs.data();
    while (start != end) {
        const Glyph* stop = start + 1;
        while (stop != end && stop->y == start->y && stop->x >= (stop - 1)->x && sameFont(*start, *stop)) {
            ++stop;
        }
        showRun(context, {start, stop});
        start = stop;
    }
    for (const Attributes line : {attribute::Underline, attribute::StrikeThrough, attribute::Overscore}) {
        scoreLines(context, page, line);
    }
    dots(context, page);
}

ProportionalWidths PagePainter::proportionalWidths() {
    return [](char32_t code) {
        const double advance = PageFont::proportional().advancePerEm(PageFont::Regular, code);
        return static_cast<std::int32_t>(
            std::lround(advance * emPerCell(PageFont::proportional()) * UnitsPerInch / 6));
    };
}

void PagePainter::showRun(cairo_t* context, const Run& run) {
    const Glyph& model = *run.first;
    const PageFont::Weight weight = (model.attributes & Heavy) != 0 ? PageFont::Bold : PageFont::Regular;
    const bool proportional = (model.attributes & attribute::Proportional) != 0;
    const PageFont& font = proportional ? PageFont::proportional() : font_;
    const double height = points(model.height);
    const double size = emPerCell(font) * height;
    const double baseline = points(model.y) + font.ascentPerEm() * size;
    // A superscript or subscript keeps the full character's proportions, smaller and centred in its
    // cell. A proportional character fills its own width at its size; a bold one keeps the regular
    // width, as the printer's does.
    const bool script = (model.attributes & Scripts) != 0;
    double width = points(model.width) * (script ? ScriptScale : 1);
    double inset = (points(model.width) - width) / 2;
    double horizontalScale = width / font.advancePerEm();
    if (proportional) {
        inset = 0;
        horizontalScale = size * ((model.attributes & attribute::DoubleWidth) != 0 ? 2 : 1) *
                          (weight == PageFont::Bold ? font.advancePerEm(PageFont::Regular, U'n') /
                                                          font.advancePerEm(PageFont::Bold, U'n')
                                                    : 1);
    }

    glyphs_.clear();
    clusters_.clear();
    text_.clear();
    bool pastLetters = false;
    for (const Glyph* glyph = run.first; glyph != run.last; ++glyph) {
        if (glyph->code == U' ') {
            continue; // no ink; the gap says it
        }
        const std::size_t before = text_.size();
        appendUtf8(text_, glyph->code);
        clusters_.push_back({static_cast<int>(text_.size() - before), 1});
        glyphs_.push_back({font.glyph(weight, glyph->code), points(glyph->x) + inset, baseline});
        pastLetters = pastLetters || font.reachesPastLetters(weight, glyph->code);
    }
    if (glyphs_.empty()) {
        return;
    }
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, horizontalScale, 0,
                      (model.attributes & attribute::Italic) != 0 ? -Slant * size : 0, size, 0, 0);
    cairo_set_font_face(context, !faces_        ? font.face(weight)
                                 : proportional ? faces_->proportional[weight]
                                                : faces_->monospaced[weight]);
    cairo_set_font_matrix(context, &matrix);
    // Box-drawing characters and blocks reach past the letters, to meet their neighbours: on paper
    // they fill their cell and no more, so that the lines above and below are untouched.
    if (pastLetters) {
        cairo_save(context);
        cairo_rectangle(context, glyphs_.front().x - height, points(model.y),
                        glyphs_.back().x - glyphs_.front().x + 3 * height, height);
        cairo_clip(context);
    }
    cairo_show_text_glyphs(context, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                           static_cast<int>(glyphs_.size()), clusters_.data(),
                           static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
    if (pastLetters) {
        cairo_restore(context);
    }
}

void PagePainter::scoreLines(cairo_t* context, const Page& page, Attributes line) {
    // Neighbouring cells with the line make one stroke.
    bool open = false;
    double left = 0;
    double right = 0;
    double top = 0;
    double thickness = 0;
    const auto close = [&] {
        if (open) {
            cairo_rectangle(context, left, top, right - left, thickness);
        }
        open = false;
    };
    const double baselinePerHeight = font_.ascentPerEm() * emPerCell(font_);
    const double offset = line == attribute::Underline ? baselinePerHeight + UnderlineBelowBaseline
                          : line == attribute::StrikeThrough
                              ? baselinePerHeight - StrikeThroughAboveBaseline * emPerCell(font_)
                              : 0;
    for (const Glyph& glyph : page.glyphs) {
        if ((glyph.attributes & line) == 0) {
            continue;
        }
        const double height = points(glyph.height);
        const double glyphTop = points(glyph.y) + offset * height;
        const double glyphThickness = ScoreThickness * height;
        const double glyphLeft = points(glyph.x);
        if (!open || glyphTop != top || glyphThickness != thickness || glyphLeft != right) {
            close();
            open = true;
            left = glyphLeft;
            top = glyphTop;
            thickness = glyphThickness;
        }
        right = glyphLeft + points(glyph.width);
    }
    close();
    cairo_fill(context);
}

// Dots of one row that touch (raster and 24-dot graphics strike them closer than their size) are
// drawn as one stroke with round ends, the shape they make on paper, so that a solid image is a few
// shapes and not one per dot.
void PagePainter::dots(cairo_t* context, const Page& page) {
    const std::vector<Dot>& dots = page.dots;
    for (std::size_t first = 0; first < dots.size();) {
        std::size_t last = first;
        while (last + 1 < dots.size() && dots[last + 1].y == dots[first].y &&
               dots[last + 1].size == dots[first].size && dots[last + 1].x > dots[last].x &&
               dots[last + 1].x - dots[last].x <= dots[first].size) {
            ++last;
        }
        const double radius = points(dots[first].size) / 2;
        const double left = points(dots[first].x);
        const double right = points(dots[last].x);
        const double y = points(dots[first].y);
        cairo_new_sub_path(context);
        cairo_arc(context, right, y, radius, -std::numbers::pi / 2, std::numbers::pi / 2);
        cairo_arc(context, left, y, radius, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
        cairo_close_path(context);
        first = last + 1;
    }
    cairo_fill(context);
}

} // namespace korvane::preview
