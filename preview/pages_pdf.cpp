#include "pages_pdf.h"

#include "page_painter.h"
#include "pdf_output.h"

namespace korvane::preview {

void savePagesAsPdf(const std::vector<Page>& pages, const std::string& target) {
    constexpr double PointsPerUnit = 72.0 / UnitsPerInch;
    const PaperSettings blank = letterPaper();
    PdfOutput output(target, blank.width * PointsPerUnit, blank.formLength * PointsPerUnit);
    PagePainter painter(PageFont::standard());
    for (const Page& page : pages) {
        drawPage(output, painter, page);
    }
    output.finish();
}

} // namespace korvane::preview
