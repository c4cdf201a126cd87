#include "qt/page_picture.h"

#include "preview/cairo_handles.h"
#include "preview/page_painter.h"

#include <cmath>

using namespace korvane::preview;

QImage pagePicture(const Page& page, double pixelsPerInch) {
    const double pixelsPerUnit = pixelsPerInch / UnitsPerInch;
    const int width = std::max(1, int(std::lround(page.width * pixelsPerUnit)));
    const int height = std::max(1, int(std::lround(page.height * pixelsPerUnit)));
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // cairo draws straight into the picture's pixels: RGB24 and RGB32 lay them out alike.
    const CairoSurface surface(cairo_image_surface_create_for_data(picture.bits(), CAIRO_FORMAT_RGB24, width,
                                                                   height, int(picture.bytesPerLine())));
    const CairoContext context(cairo_create(surface.get()));
    cairo_scale(context.get(), pixelsPerInch / 72, pixelsPerInch / 72);
    PagePainter(PageFont::standard()).paint(context.get(), page);
    cairo_surface_flush(surface.get());
    return picture;
}
