#include "qt/jv_link_label.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Counts the pixels of exactly one colour, as drawn by the label (the underline is drawn solid).
int pixelsOf(TJvLinkLabel& label, QColor colour) {
    const QImage image = label.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

class LinkLabelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickOnLinkReportsNumberTextAndParam();
    void clickReportsTheLinkThatWasHit();
    void releaseAwayFromPressedLinkReportsNothing();
    void pressOutsideLinkReportsNothing();
    void linkIsBlueAndRedWhilePressed();
    void handCursorOnlyOverLink();
    void closingLineBreakAddsNoLine();
    void textBeforeLinkShiftsIt();

private:
    TJvLinkLabel* label_ = nullptr;
    int lineHeight() const { return label_->fontMetrics().height(); }
};

void LinkLabelTest::init() {
    label_ = new TJvLinkLabel;
    label_->resize(300, 60);
    label_->show();
    QVERIFY(QTest::qWaitForWindowExposed(label_));
}

void LinkLabelTest::cleanup() {
    delete label_;
}

void LinkLabelTest::clickOnLinkReportsNumberTextAndParam() {
    label_->setCaption("<link>About</link>\r\n");
    QCOMPARE(label_->caption(), QString("<link>About</link>\r\n"));
    QSignalSpy clicks(label_, &TJvLinkLabel::linkClicked);
    QTest::mouseClick(label_, Qt::LeftButton, {}, QPoint(3, lineHeight() / 2));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks[0], (QVariantList{0, QString("About"), QString()}));
}

void LinkLabelTest::clickReportsTheLinkThatWasHit() {
    label_->setCaption(
        "Site:\r\n<link>https://a.example/</link>\r\n<link=\"mail\">mailto:x@a.example</link>\r\n");
    QSignalSpy clicks(label_, &TJvLinkLabel::linkClicked);
    QTest::mouseClick(label_, Qt::LeftButton, {}, QPoint(3, 2 * lineHeight() + lineHeight() / 2));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks[0], (QVariantList{1, QString("mailto:x@a.example"), QString("mail")}));
}

void LinkLabelTest::releaseAwayFromPressedLinkReportsNothing() {
    label_->setCaption("<link>About</link>");
    QSignalSpy clicks(label_, &TJvLinkLabel::linkClicked);
    QTest::mousePress(label_, Qt::LeftButton, {}, QPoint(3, lineHeight() / 2));
    QTest::mouseRelease(label_, Qt::LeftButton, {}, QPoint(250, 40));
    QCOMPARE(clicks.count(), 0);
}

void LinkLabelTest::pressOutsideLinkReportsNothing() {
    label_->setCaption("Plain text then <link>link</link>");
    const int plainWidth = label_->fontMetrics().horizontalAdvance("Plain text then ");
    QSignalSpy clicks(label_, &TJvLinkLabel::linkClicked);
    QTest::mouseClick(label_, Qt::LeftButton, {}, QPoint(3, lineHeight() / 2));
    QTest::mousePress(label_, Qt::LeftButton, {}, QPoint(3, lineHeight() / 2));
    QTest::mouseRelease(label_, Qt::LeftButton, {}, QPoint(plainWidth + 3, lineHeight() / 2));
    QCOMPARE(clicks.count(), 0);
    QTest::mouseClick(label_, Qt::LeftButton, {}, QPoint(plainWidth + 3, lineHeight() / 2));
    QCOMPARE(clicks.count(), 1);
}

void LinkLabelTest::linkIsBlueAndRedWhilePressed() {
    label_->setCaption("<link>About</link>");
    QVERIFY(pixelsOf(*label_, Qt::blue) > 0);
    QCOMPARE(pixelsOf(*label_, Qt::red), 0);
    QTest::mousePress(label_, Qt::LeftButton, {}, QPoint(3, lineHeight() / 2));
    QVERIFY(pixelsOf(*label_, Qt::red) > 0);
    QCOMPARE(pixelsOf(*label_, Qt::blue), 0);
    QTest::mouseRelease(label_, Qt::LeftButton, {}, QPoint(3, lineHeight() / 2));
    QVERIFY(pixelsOf(*label_, Qt::blue) > 0);
}

void LinkLabelTest::handCursorOnlyOverLink() {
    label_->setCaption("Go <link>there</link>");
    const int plainWidth = label_->fontMetrics().horizontalAdvance("Go ");
    QTest::mouseMove(label_, QPoint(plainWidth + 3, lineHeight() / 2));
    QTRY_COMPARE(label_->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(label_, QPoint(1, lineHeight() / 2));
    QTRY_COMPARE(label_->cursor().shape(), Qt::ArrowCursor);
}

void LinkLabelTest::closingLineBreakAddsNoLine() {
    label_->setCaption("Prompt: \r\n<link>https://a.example/</link>\r\n");
    QCOMPARE(label_->sizeHint().height(), 2 * lineHeight());
    label_->setCaption("<link>About</link>\r\n");
    QCOMPARE(label_->sizeHint().height(), lineHeight());
    QCOMPARE(label_->sizeHint().width(), QFontMetrics(label_->font()).horizontalAdvance("About"));
}

void LinkLabelTest::textBeforeLinkShiftsIt() {
    // The start of the line is plain text, so a click there is no click on the link.
    label_->setCaption("Thanks developers JVCL 3.1: <link>http://jvcl.example/</link>");
    QSignalSpy clicks(label_, &TJvLinkLabel::linkClicked);
    QTest::mouseClick(label_, Qt::LeftButton, {}, QPoint(3, lineHeight() / 2));
    QCOMPARE(clicks.count(), 0);
}

QTEST_MAIN(LinkLabelTest)
#include "jv_link_label_test.moc"
