#include "pdf_output.h"

#include <cairo-pdf.h>

namespace korvane::preview {
namespace {

cairo_status_t writeToSpool(void* closure, const unsigned char* data, unsigned int length) {
    auto* output = static_cast<std::pair<SpoolFile*, std::string*>*>(closure);
    try {
        output->first->write({reinterpret_cast<const char*>(data), length});
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::exception& error) {
        *output->second = error.what();
        return CAIRO_STATUS_WRITE_ERROR;
    }
}

} // namespace

PdfOutput::PdfOutput(const std::string& target) {
    try {
        file_ = openSpoolFile(target);
    } catch (const std::exception& error) {
        throw RenderError(error.what());
    }
    // The surface, and with it this closure, goes before the members it points at.
    auto* sink = new std::pair<SpoolFile*, std::string*>(file_.get(), &writeError_);
    surface_.reset(cairo_pdf_surface_create_for_stream(writeToSpool, sink, 612, 792));
    static const cairo_user_data_key_t key{};
    cairo_surface_set_user_data(surface_.get(), &key, sink, [](void* data) {
        delete static_cast<std::pair<SpoolFile*, std::string*>*>(data);
    });
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Korvane");
    context_.reset(cairo_create(surface_.get()));
    check();
}

cairo_t* PdfOutput::beginPage(double width, double height) {
    cairo_pdf_surface_set_size(surface_.get(), width, height);
    check();
    return context_.get();
}

void PdfOutput::endPage() {
    cairo_show_page(context_.get());
    check();
}

void PdfOutput::finish() {
    context_.reset();
    cairo_surface_finish(surface_.get());
    check();
    try {
        file_->deliver();
    } catch (const std::exception& error) {
        throw RenderError(error.what());
    }
}

void PdfOutput::check() {
    cairo_status_t status = context_ ? cairo_status(context_.get()) : CAIRO_STATUS_SUCCESS;
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_status(surface_.get());
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        throw RenderError(writeError_.empty()
                              ? std::string("cannot make the PDF: ") + cairo_status_to_string(status)
                              : writeError_);
    }
}

} // namespace korvane::preview
