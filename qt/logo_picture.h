#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace korvane {

// Draws the SVG picture at path to logicalSize for a screen of devicePixelRatio, and makes every pixel
// of the colour of its lower-left pixel transparent, so that the background shows through.
QPixmap transparentPicture(const QString& path, QSize logicalSize, qreal devicePixelRatio);

} // namespace korvane
