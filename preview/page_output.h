#pragma once

#include "render_settings.h"

#include <cairo.h>
#include <memory>
#include <string>

namespace korvane::preview {

// Where rendered pages go, one at a time. Sizes and drawing are in points (1/72 in). Every call
// throws RenderError when the output cannot be written; an output destroyed before finish()
// leaves nothing behind.
class PageOutput {
public:
    virtual ~PageOutput() = default;

    // A context for drawing the next page on, blank (white), with the origin at its top left.
    virtual cairo_t* beginPage(double width, double height) = 0;
    virtual void endPage() = 0;
    virtual void finish() = 0;
};

// target: NAME.pdf or "-" (standard output) for one PDF, NAME.png for NAME-1.png, NAME-2.png, ...
std::unique_ptr<PageOutput> makePageOutput(const std::string& target, const RenderSettings& settings);

} // namespace korvane::preview
