#include "qt/left_caption_check_box.h"

#include <QtTest>

class LeftCaptionCheckBoxTest : public QObject {
    Q_OBJECT

private slots:
    void boxIsDrawnAtTheRightEdge();
    void clickOnCaptionOrBoxToggles();
};

void LeftCaptionCheckBoxTest::boxIsDrawnAtTheRightEdge() {
    LeftCaptionCheckBox box("Feed page: Avto / Manual");
    box.resize(248, 17);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage unticked = box.grab().toImage();
    box.setChecked(true);
    const QImage ticked = box.grab().toImage();
    // Ticking changes pixels only in the box, which sits at the right edge.
    int leftmostChange = box.width();
    for (int y = 0; y < ticked.height(); ++y)
        for (int x = 0; x < ticked.width(); ++x)
            if (ticked.pixel(x, y) != unticked.pixel(x, y))
                leftmostChange = std::min(leftmostChange, x);
    QVERIFY(leftmostChange < box.width());
    QVERIFY2(leftmostChange > box.width() - 30, qPrintable(QString::number(leftmostChange)));
}

void LeftCaptionCheckBoxTest::clickOnCaptionOrBoxToggles() {
    LeftCaptionCheckBox box("Coding");
    box.resize(249, 17);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(3, 8));
    QVERIFY(box.isChecked());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 5, 8));
    QVERIFY(!box.isChecked());
}

QTEST_MAIN(LeftCaptionCheckBoxTest)
#include "left_caption_check_box_test.moc"
