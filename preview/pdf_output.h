#pragma once

#include "cairo_handles.h"
#include "cairo_spool_sink.h"
#include "page_output.h"
#include "pdf_blank_pages.h"

#include <vector>

namespace korvane::preview {

// All pages in one PDF document. The file appears under its name only when finished. A document
// without pages holds one blank page of the given size, as a PDF must have a page. Blank pages cost
// next to nothing.
class PdfOutput final : public PageOutput {
public:
    PdfOutput(const std::string& target, double blankWidth, double blankHeight);

    cairo_t* beginPage(double width, double height) override;
    void endPage() override;
    void blankPage(double width, double height) override;
    void finish() override;

private:
    void check();

    std::string name_; // for messages
    // The surface goes first: finishing it writes through the sink into the file.
    std::unique_ptr<SpoolFile> file_;
    std::unique_ptr<CairoSpoolSink> sink_;
    CairoSurface surface_;
    CairoContext context_;

    // cairo up to 1.16 writes a classic cross-reference table, which blank pages are added to.
    const bool addBlankPagesAtTheEnd_ = cairo_version() < CAIRO_VERSION_ENCODE(1, 17, 0);
    std::vector<DocumentPage> pages_;
    bool anyBlank_ = false;
};

} // namespace korvane::preview
