#include "png_output.h"

#include "printing/spool_file.h"

#include <cmath>
#include <cstdio>

namespace korvane::preview {
namespace {

struct PngSink {
    SpoolFile* file;
    std::string error;
};

cairo_status_t writeToSpool(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<PngSink*>(closure);
    try {
        sink->file->write({reinterpret_cast<const char*>(data), length});
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::exception& error) {
        sink->error = error.what();
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

} // namespace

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
        PngSink sink{file.get(), {}};
        const cairo_status_t status = cairo_surface_write_to_png_stream(surface_.get(), writeToSpool, &sink);
        if (status != CAIRO_STATUS_SUCCESS) {
            throw RenderError(sink.error.empty() ? name + ": " + cairo_status_to_string(status) : sink.error);
        }
        file->deliver();
    } catch (const RenderError&) {
        throw;
    } catch (const std::exception& error) {
        throw RenderError(error.what());
    }
    written_.push_back(name);
    surface_.reset();
}

void PngOutput::finish() {
    finished_ = true;
}

} // namespace korvane::preview
