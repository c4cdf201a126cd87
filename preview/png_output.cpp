#include "png_output.h"

#include "cairo_spool_sink.h"

#include <cmath>
#include <cstdio>

namespace korvane::preview {

PngOutput::PngOutput(const std::string& target, double resolution)
    : target_(target), resolution_(resolution) {}

PngOutput::~PngOutput() {
    if (!finished_) {
        for (const std::string& file : written_) {
            std::remove(file.c_str());
        }
    }
}

std::string PngOutput::pageFileName(const std::string& target, std::size_t page) {
    return target.substr(0, target.size() - 4) + "-" + std::to_string(page) +
           target.substr(target.size() - 4);
}

cairo_t* PngOutput::beginPage(double width, double height) {
    const double scale = resolution_ / 72;
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                              static_cast<int>(std::lround(width * scale)),
                                              static_cast<int>(std::lround(height * scale))));
    context_.reset(cairo_create(surface_.get()));
    if (cairo_status(context_.get()) != CAIRO_STATUS_SUCCESS) {
        throw RenderError(std::string("cannot make a page picture: ") +
                          cairo_status_to_string(cairo_status(context_.get())));
    }
    cairo_set_source_rgb(context_.get(), 1, 1, 1);
    cairo_paint(context_.get());
    cairo_scale(context_.get(), scale, scale);
    return context_.get();
}

void PngOutput::endPage() {
    context_.reset();
    const std::string name = pageFileName(target_, written_.size() + 1);
    try {
        const std::unique_ptr<SpoolFile> file = openSpoolFile(name);
        CairoSpoolSink sink{file.get(), {}, {}};
        const cairo_status_t status =
            cairo_surface_write_to_png_stream(surface_.get(), CairoSpoolSink::write, &sink);
        if (status != CAIRO_STATUS_SUCCESS) {
            throw RenderError(name + ": " +
                              (sink.error.empty() ? cairo_status_to_string(status) : sink.error));
        }
        sink.flush();
        file->deliver();
    } catch (const RenderError&) {
        throw;
    } catch (const std::exception& error) {
        throw RenderError(name + ": " + error.what());
    }
    written_.push_back(name);
    surface_.reset();
}

void PngOutput::finish() {
    finished_ = true;
}

} // namespace korvane::preview
