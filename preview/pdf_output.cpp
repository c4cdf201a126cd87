#include "pdf_output.h"

#include <cairo-pdf.h>

namespace korvane::preview {

PdfOutput::PdfOutput(const std::string& target, double blankWidth, double blankHeight)
    : name_(target == "-" ? "standard output" : target) {
    try {
        file_ = openSpoolFile(target);
    } catch (const std::exception& error) {
        throw RenderError(name_ + ": " + error.what());
    }
    sink_ = std::make_unique<CairoSpoolSink>(CairoSpoolSink{file_.get(), {}, {}});
    surface_.reset(
        cairo_pdf_surface_create_for_stream(CairoSpoolSink::write, sink_.get(), blankWidth, blankHeight));
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Korvane");
    context_.reset(cairo_create(surface_.get()));
    check();
}

cairo_t* PdfOutput::beginPage(double width, double height) {
    cairo_pdf_surface_set_size(surface_.get(), width, height);
    check();
    pages_.push_back({true, width, height});
    return context_.get();
}

void PdfOutput::blankPage(double width, double height) {
    if (!addBlankPagesAtTheEnd_) {
        PageOutput::blankPage(width, height);
        return;
    }
    pages_.push_back({false, width, height});
    anyBlank_ = true;
}

void PdfOutput::endPage() {
    cairo_show_page(context_.get());
    check();
}

void PdfOutput::finish() {
    context_.reset();
    // What cairo writes while finishing (its page tree and cross-reference table) is read back to add
    // the blank pages.
    std::string tail;
    const std::uint64_t tailStart = sink_->written;
    sink_->copy = anyBlank_ ? &tail : nullptr;
    cairo_surface_finish(surface_.get());
    sink_->copy = nullptr;
    check();
    try {
        if (anyBlank_) {
            sink_->pending += blankPagesUpdate(tail, tailStart, pages_);
        }
        sink_->flush();
        file_->deliver();
    } catch (const std::exception& error) {
        throw RenderError(name_ + ": " + error.what());
    }
}

void PdfOutput::check() {
    cairo_status_t status = context_ ? cairo_status(context_.get()) : CAIRO_STATUS_SUCCESS;
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_status(surface_.get());
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        throw RenderError(name_ + ": " +
                          (sink_->error.empty() ? cairo_status_to_string(status) : sink_->error));
    }
}

} // namespace korvane::preview
