#pragma once

#include "render_settings.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace korvane::preview {

class PageOutput;

// Renders a raw ESC/P stream, given in pieces of any size, to a PDF file or to PNG pages: each page
// is written out as soon as the printer would have ejected it, so memory does not grow with the
// page count. The target's extension chooses the format: NAME.pdf (or "-", a PDF on standard
// output), or NAME.png for NAME-1.png, NAME-2.png, ... Nothing appears under the target's name
// unless finish() succeeds.
class StreamRenderer {
public:
    // Throws RenderError for a target of another kind or one that cannot be written.
    StreamRenderer(const std::string& target, const RenderSettings& settings);
    ~StreamRenderer();
    StreamRenderer(const StreamRenderer&) = delete;
    StreamRenderer& operator=(const StreamRenderer&) = delete;

    void write(std::string_view bytes);
    // The pages ejected so far.
    std::size_t pages() const;
    // Ends the stream (a page holding anything is ejected) and delivers the output; returns the pages.
    std::size_t finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads descriptor to its end through a StreamRenderer; returns the pages.
std::size_t renderDescriptor(int descriptor, const std::string& target, const RenderSettings& settings);

} // namespace korvane::preview
