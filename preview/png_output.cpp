#include "png_output.h"

#include "cairo_spool_sink.h"

#include <cmath>
#include <filesystem>

namespace korvane::preview {

namespace {

std::string folderOf(const std::string& target) {
    const std::string folder = std::filesystem::path(target).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string workName(std::size_t page) {
    return std::to_string(page) + ".png";
}

} // namespace

PngOutput::PngOutput(const std::string& target, double resolution)
    : target_(target), resolution_(resolution), work_(folderOf(target)) {}

PngOutput::~PngOutput() = default;

std::string PngOutput::pageFileName(const std::string& target, std::size_t page) {
    return target.substr(0, target.size() - 4) + "-" + std::to_string(page) +
           target.substr(target.size() - 4);
}

cairo_t* PngOutput::beginPage(double width, double height) {
    const double scale = resolution_ / 72;
    // Ink only, as coverage: one byte a pixel, written out as grey.
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(std::lround(width * scale)),
                                              static_cast<int>(std::lround(height * scale))));
    context_.reset(cairo_create(surface_.get()));
    if (cairo_status(context_.get()) != CAIRO_STATUS_SUCCESS) {
        throw RenderError(std::string("cannot make a page picture: ") +
                          cairo_status_to_string(cairo_status(context_.get())));
    }
    cairo_scale(context_.get(), scale, scale);
    return context_.get();
}

// cairo writes an A8 picture as grey with the coverage as brightness: turned round, ink is black
// on white paper.
void PngOutput::inkToGrey() {
    cairo_surface_flush(surface_.get());
    unsigned char* row = cairo_image_surface_get_data(surface_.get());
    const int width = cairo_image_surface_get_width(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = 0; y < cairo_image_surface_get_height(surface_.get()); ++y, row += stride) {
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<unsigned char>(255 - row[x]);
        }
    }
    cairo_surface_mark_dirty(surface_.get());
}

void PngOutput::endPage() {
    context_.reset();
    inkToGrey();
    const std::string name = pageFileName(target_, written_ + 1);
    try {
        const std::unique_ptr<SpoolFile> file = openSpoolFile(work_.pathOf(workName(written_ + 1)));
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
    ++written_;
    surface_.reset();
}

void PngOutput::finish() {
    for (std::size_t page = 1; page <= written_; ++page) {
        const std::string name = pageFileName(target_, page);
        try {
            work_.publishReplacing(workName(page), name);
        } catch (const std::exception& error) {
            throw RenderError(name + ": " + error.what());
        }
    }
}

} // namespace korvane::preview
