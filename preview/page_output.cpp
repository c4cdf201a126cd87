#include "page_output.h"

#include "page_painter.h"
#include "pdf_output.h"
#include "png_output.h"

namespace korvane::preview {

void drawPage(PageOutput& output, PagePainter& painter, const Page& page) {
    constexpr double PointsPerUnit = 72.0 / UnitsPerInch;
    const double width = page.width * PointsPerUnit;
    const double height = page.height * PointsPerUnit;
    if (page.glyphs.empty() && page.dots.empty()) {
        output.blankPage(width, height);
        return;
    }
    painter.paint(output.beginPage(width, height), page);
    output.endPage();
}

std::unique_ptr<PageOutput> makePageOutput(const std::string& target, const RenderSettings& settings) {
    if (target == "-" || outputFormat(target) == OutputFormat::Pdf) {
        constexpr double PointsPerUnit = 72.0 / UnitsPerInch;
        return std::make_unique<PdfOutput>(target, settings.paper.width * PointsPerUnit,
                                           settings.paper.formLength * PointsPerUnit);
    }
    if (outputFormat(target) == OutputFormat::Png) {
        return std::make_unique<PngOutput>(target, settings.resolution);
    }
    throw RenderError("the output must be a .pdf or .png file, not '" + target + "'");
}

} // namespace korvane::preview
