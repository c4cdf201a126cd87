#pragma once

#include "cairo_handles.h"
#include "page_output.h"
#include "printing/spool_file.h"

namespace korvane::preview {

// All pages in one PDF document. The file appears under its name only when finished.
class PdfOutput final : public PageOutput {
public:
    explicit PdfOutput(const std::string& target);

    cairo_t* beginPage(double width, double height) override;
    void endPage() override;
    void finish() override;

private:
    void check();

    std::unique_ptr<SpoolFile> file_;
    std::string writeError_;
    CairoSurface surface_;
    CairoContext context_;
};

} // namespace korvane::preview
