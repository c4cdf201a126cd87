#pragma once

#include "cairo_handles.h"
#include "page_output.h"
#include "printing/work_folder.h"

namespace korvane::preview {

// One PNG picture per page, 8-bit grey, NAME-1.png, NAME-2.png, ... for the target NAME.png, at the
// chosen pixels per inch. Pages are written into a work folder beside the target as they end and
// take their names only when the rendering has finished; a rendering that fails or is stopped by a
// signal leaves none of them.
class PngOutput final : public PageOutput {
public:
    PngOutput(const std::string& target, double resolution);
    ~PngOutput() override;

    cairo_t* beginPage(double width, double height) override;
    void endPage() override;
    void finish() override;

    // NAME.png -> NAME-N.png.
    static std::string pageFileName(const std::string& target, std::size_t page);

private:
    void inkToGrey();

    std::string target_;
    double resolution_;
    CairoSurface surface_;
    CairoContext context_;
    WorkFolder work_;
    std::size_t written_ = 0;
};

} // namespace korvane::preview
