#pragma once

#include "monospace_font.h"
#include "page.h"

#include <cairo.h>
#include <string>
#include <vector>

namespace korvane::preview {

// Draws pages on cairo contexts whose unit is the point: every character in the monospaced font
// scaled to fill its cell (its pitch wide, its nominal size high), as real text with its Unicode
// characters so that a PDF's text can be searched and copied; superscripts and subscripts smaller
// in their cells; underlines, strike-throughs and overscores along their cells; bit image dots as
// round dots.
class PagePainter {
public:
    explicit PagePainter(const MonospaceFont& font) : font_(font) {}

    void paint(cairo_t* context, const Page& page);

private:
    struct Run;
    void showRun(cairo_t* context, const Run& run);
    void scoreLines(cairo_t* context, const Page& page, Attributes line);
    void dots(cairo_t* context, const Page& page);

    const MonospaceFont& font_;
    // Reused from page to page.
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<cairo_text_cluster_t> clusters_;
    std::string text_;
};

} // namespace korvane::preview
