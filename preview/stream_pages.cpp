#include "stream_pages.h"

#include "escp_interpreter.h"

namespace korvane::preview {

std::vector<Page> pagesOfStream(std::string_view stream, const RenderSettings& settings) {
    std::vector<Page> pages;
    EscpInterpreter interpreter(interpreterOptions(settings),
                                [&pages](const Page& page) { pages.push_back(page); });
    interpreter.feed(stream);
    interpreter.finish();
    return pages;
}

} // namespace korvane::preview
