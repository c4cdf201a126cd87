#include "qt/logo_picture.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

QPixmap korvane::transparentPicture(const QString& path, QSize logicalSize, qreal devicePixelRatio) {
    QImage image((QSizeF(logicalSize) * devicePixelRatio).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();

    const QColor background = image.pixelColor(0, image.height() - 1);
    QPixmap picture = QPixmap::fromImage(image);
    picture.setMask(picture.createMaskFromColor(background, Qt::MaskInColor));
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}
