#include "stream_renderer.h"

#include "escp_interpreter.h"
#include "page_output.h"
#include "page_painter.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace korvane::preview {

struct StreamRenderer::State {
    State(const std::string& target, const RenderSettings& settings)
        : output(makePageOutput(target, settings)), painter(PageFont::standard()),
          interpreter(interpreterOptions(settings), [this](const Page& page) { draw(page); }) {}

    void draw(const Page& page) { drawPage(*output, painter, page); }

    std::unique_ptr<PageOutput> output;
    PagePainter painter;
    EscpInterpreter interpreter;
};

StreamRenderer::StreamRenderer(const std::string& target, const RenderSettings& settings)
    : state_(std::make_unique<State>(target, settings)) {}

StreamRenderer::~StreamRenderer() = default;

void StreamRenderer::write(std::string_view bytes) {
    state_->interpreter.feed(bytes);
}

std::size_t StreamRenderer::pages() const {
    return static_cast<std::size_t>(state_->interpreter.pagesDone());
}

std::size_t StreamRenderer::finish() {
    state_->interpreter.finish();
    state_->output->finish();
    return static_cast<std::size_t>(state_->interpreter.pagesDone());
}

std::size_t renderDescriptor(int descriptor, const std::string& target, const RenderSettings& settings) {
    StreamRenderer renderer(target, settings);
    std::string buffer(1 << 16, '\0');
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw RenderError(std::string("cannot read the stream: ") + std::strerror(errno));
        }
        if (count == 0) {
            return renderer.finish();
        }
        renderer.write({buffer.data(), static_cast<std::size_t>(count)});
    }
}

} // namespace korvane::preview
