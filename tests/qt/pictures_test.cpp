/*
 * Checks the program's SVG pictures at the sizes they are drawn for. QTest runs the size test once
 * for each table row, first against the SVG's own default size and then against what QIcon renders
 * at ratios 1 and 2. The logo is also painted over a transparent image to prove that its
 * background is solid. Both tests judge the result by counting fully opaque pixels.
 */
#include "resources/korvane_resources.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

namespace paths = korvane::resource_paths;

// Every picture is drawn for its size and must come out right at 100 % and 200 %.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { korvane::initResources(); }

    void drawsAtItsSizeAndTwice_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("window icon") << QString(paths::WindowIcon) << QSize(16, 16);
        QTest::newRow("program icon") << QString(paths::ProgramIcon) << QSize(32, 32);
        QTest::newRow("open folder") << QString(paths::OpenFolder) << QSize(16, 16);
        QTest::newRow("help") << QString(paths::Help) << QSize(16, 16);
        QTest::newRow("printer") << QString(paths::Printer) << QSize(16, 16);
        QTest::newRow("exit") << QString(paths::Exit) << QSize(16, 16);
        QTest::newRow("logo") << QString(paths::Logo) << QSize(150, 50);
    }

    void drawsAtItsSizeAndTwice() {
        QFETCH(QString, path);
        QFETCH(QSize, size);

        const QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QCOMPARE(renderer.defaultSize(), size);

        // Through QIcon, as the buttons and windows use them: needs the SVG icon engine at run time.
        const QIcon icon(path);
        for (const qreal ratio : {1.0, 2.0}) {
            // The size is in device-independent pixels, so a 16 x 16 icon at ratio 2 must give a
            // 32 x 32 image, with more than 256 of its 1024 pixels opaque.
            const QImage image = icon.pixmap(size, ratio).toImage();
            QCOMPARE(image.size(), size * ratio);
            QVERIFY2(opaquePixels(image) > image.width() * image.height() / 4,
                     qPrintable(QStringLiteral("%1 at %2x is mostly empty").arg(path).arg(ratio)));
        }
    }

    void logoHasAWhiteBackground() {
        QImage logo(QSize(150, 50), QImage::Format_ARGB32);
        // Starts transparent, so that a pixel the SVG leaves unpainted cannot pass for white.
        logo.fill(Qt::transparent);
        QSvgRenderer renderer(QString(paths::Logo));
        QPainter painter(&logo);
        renderer.render(&painter);
        painter.end();
        for (const QPoint corner : {QPoint(0, 0), QPoint(149, 0), QPoint(0, 49), QPoint(149, 49)})
            QCOMPARE(logo.pixelColor(corner), QColor(Qt::white));
        // All 7500 pixels count, so a gap away from the four corners fails too.
        QCOMPARE(opaquePixels(logo), 150 * 50);
    }

private:
    // Counts only pixels with alpha 255; the half-transparent ones of smoothed edges are left out.
    static int opaquePixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) == 255;
        return count;
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
