#pragma once

#include "page.h"
#include "render_settings.h"

#include <cairo.h>
#include <memory>
#include <string>

namespace korvane::preview {

class PagePainter;

// Where rendered pages go, one at a time. Sizes and drawing are in points (1/72 in). Every call
// throws RenderError when the output cannot be written; an output destroyed before finish()
// leaves nothing behind.
class PageOutput {
public:
    virtual ~PageOutput() = default;

    // A context for drawing the next page on, blank (white), with the origin at its top left.
    virtual cairo_t* beginPage(double width, double height) = 0;
    virtual void endPage() = 0;
    // A page with nothing on it.
    virtual void blankPage(double width, double height) {
        beginPage(width, height);
        endPage();
    }
    virtual void finish() = 0;
};

// Draws a page of the printer's onto the next page of output.
void drawPage(PageOutput& output, PagePainter& painter, const Page& page);

// target: NAME.pdf or "-" (standard output) for one PDF, NAME.png for NAME-1.png, NAME-2.png, ...
std::unique_ptr<PageOutput> makePageOutput(const std::string& target, const RenderSettings& settings);

} // namespace korvane::preview
