#pragma once

#include "escp_interpreter.h"
#include "page.h"
#include "page_font.h"

#include <cairo.h>
#include <optional>
#include <string>
#include <vector>

namespace korvane::preview {

// Faces of the page fonts' files made another way, for a surface that needs its own.
struct PageFaces {
    FontFaces monospaced;
    FontFaces proportional;
};

// Draws pages on cairo contexts whose unit is the point: every character in the monospaced font
// scaled to fill its cell (its pitch wide, its nominal size high), as real text with its Unicode
// characters so that a PDF's text can be searched and copied; superscripts and subscripts smaller
// in their cells; underlines, strike-throughs and overscores along their cells; bit image dots as
// round dots. Proportional characters (ESC p) are set in the proportional face at its own widths.
class PagePainter {
public:
    explicit PagePainter(const PageFont& font) : font_(font) {}
    // Shows the glyphs in other faces of the same font files (so the same glyph numbers and metrics),
    // when there are any.
    PagePainter(const PageFont& font, std::optional<PageFaces> faces) : font_(font), faces_(faces) {}

    void paint(cairo_t* context, const Page& page);

    // The widths of the proportional font as this painter draws it, for the interpreter (ESC p).
    static ProportionalWidths proportionalWidths();

private:
    struct Run;
    void showRun(cairo_t* context, const Run& run);
    void scoreLines(cairo_t* context, const Page& page, Attributes line);
    void dots(cairo_t* context, const Page& page);

    const PageFont& font_;
    std::optional<PageFaces> faces_; // none: the page fonts' own
    // Reused from page to page.
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<cairo_text_cluster_t> clusters_;
    std::string text_;
};

} // namespace korvane::preview
