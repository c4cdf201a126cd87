/*
 * Drives a preview window over a three-page stream by its buttons, its keys and its save function,
 * and reads the outcome from child widgets found by object name. Each test gets a new window and
 * temporary directory from init, and cleanup takes them down. The save tests arm a watcher first,
 * because the dialog has to be answered while the saving call is still running. The saved PDF is
 * then checked by running the external pdftotext program on it.
 */
#include "preview/stream_pages.h"
#include "qt/modal_box.h"
#include "qt/preview_window.h"
#include "support/temp_dir.h"

#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <memory>

using korvane::test::TempDir;

namespace {

// Three pages of text, the second with Cyrillic and box drawing in code page 866.
std::string threePages() {
    // The literal is split after the third escape because a hex escape takes in every hex digit
    // that follows, and the f of "first" is one. Each page ends with a form feed, and the one
    // after the third page must not add a fourth.
    return "\x1B\x52\x02"
           "first page\r\n\f"
           "\x8F\xE0\xA8\xA2\xA5\xE2 \xC9\xCD\xCD\xBB\r\n\f"
           "third page\r\n\f";
}

// The final "-" sends the text to standard output. A run that fails or takes over 30 seconds comes
// back as a message in place of the text, which the caller's page checks then reject.
QString pdfText(const QString& file) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", file, "-"});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return "pdftotext failed: " + pdftotext.readAllStandardError();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

class PreviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheFirstPageAndTurnsUpToTheLast();
    void keysTurnAndZoom();
    void zoomChangesThePicturesSize();
    void saveAsPdfWritesThePagesText();
    void saveThatCannotWriteShowsTheErrorBox();

private:
    // These helpers use the child without checking it, so the name must match a widget in the
    // window.
    QString label(const char* name) { return window_->findChild<QLabel*>(name)->text(); }
    QPushButton* button(const char* name) { return window_->findChild<QPushButton*>(name); }
    QSize pictureSize() { return window_->findChild<QLabel*>("imgPage")->pixmap().size(); }

    std::unique_ptr<TempDir> dir_;
    // Becomes null by itself if the window is destroyed during a test, so the delete in cleanup
    // cannot free it twice.
    QPointer<PreviewWindow> window_;
};

// Runs once before the first init, so the variable is set before any stream is split into pages.
void PreviewWindowTest::initTestCase() {
    // The second page's bytes are code page 866, whatever the machine's locale.
    QVERIFY(qputenv("KORVANE_CODEPAGES", "1251:866"));
}

void PreviewWindowTest::init() {
    dir_ = std::make_unique<TempDir>();
    window_ = new PreviewWindow(korvane::preview::pagesOfStream(threePages()), nullptr);
    window_->show();
}

// Runs after failed tests too. Watchers go first, because their callbacks may refer to locals of
// the test that has just ended.
void PreviewWindowTest::cleanup() {
    stopWatchingModals();
    delete window_.data();
    dir_.reset();
}

void PreviewWindowTest::showsTheFirstPageAndTurnsUpToTheLast() {
    QCOMPARE(label("lblPage"), QString("Page 1 of 3"));
    QVERIFY(!button("btnPrevious")->isEnabled());
    button("btnNext")->click();
    button("btnNext")->click();
    QCOMPARE(label("lblPage"), QString("Page 3 of 3"));
    QVERIFY(!button("btnNext")->isEnabled());
    QVERIFY(button("btnPrevious")->isEnabled());
    button("btnPrevious")->click();
    QCOMPARE(label("lblPage"), QString("Page 2 of 3"));
}

void PreviewWindowTest::keysTurnAndZoom() {
    QTest::keyClick(window_, Qt::Key_PageDown);
    QCOMPARE(label("lblPage"), QString("Page 2 of 3"));
    QTest::keyClick(window_, Qt::Key_End);
    QCOMPARE(label("lblPage"), QString("Page 3 of 3"));
    QTest::keyClick(window_, Qt::Key_PageUp);
    QCOMPARE(label("lblPage"), QString("Page 2 of 3"));
    QTest::keyClick(window_, Qt::Key_Home);
    QCOMPARE(label("lblPage"), QString("Page 1 of 3"));
    // The zoom starts at 75 %, so one plus gives 100 %, and two minuses go back through 75 % to 50
    // %.
    QTest::keyClick(window_, Qt::Key_Plus);
    QCOMPARE(label("lblZoom"), QString("100 %"));
    QTest::keyClick(window_, Qt::Key_Minus);
    QTest::keyClick(window_, Qt::Key_Minus);
    QCOMPARE(label("lblZoom"), QString("50 %"));
}

void PreviewWindowTest::zoomChangesThePicturesSize() {
    // The vertical resolution scales both sides. At 96 dpi the picture is 8.5 * 96 * 0.75 = 612
    // wide and 11 * 96 * 0.75 = 792 high.
    const QSize at75 = pictureSize();
    // Letter paper, 8.5 x 11 in.
    QCOMPARE(at75.width(), qRound(8.5 * window_->logicalDpiY() * 0.75));
    QCOMPARE(at75.height(), qRound(11 * window_->logicalDpiY() * 0.75));
    button("btnZoomIn")->click();
    // One step from 75 % to 100 % is a factor of 4/3, so 612 x 792 becomes 816 x 1056.
    QCOMPARE(pictureSize(), QSize(qRound(at75.width() * 4 / 3.0), qRound(at75.height() * 4 / 3.0)));
}

void PreviewWindowTest::saveAsPdfWritesThePagesText() {
    whenModalShows([this](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, modal->metaObject()->className());
        dialog->setDirectory(QString::fromStdString(dir_->path().string()));
        // Named without an extension, so that finding job.pdf proves the extension was added.
        dialog->selectFile("job");
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    button("btnSave")->click();
    const QString pdf = QString::fromStdString(dir_->pathOf("job.pdf"));
    QVERIFY2(QFile::exists(pdf), "no job.pdf: the default extension was not added");
    // pdftotext ends each page with a form feed, so the empty piece after the last one is skipped
    // and three pages give three parts.
    const QStringList pages = pdfText(pdf).split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    QVERIFY2(pages[0].contains("first page"), qPrintable(pages[0]));
    QVERIFY2(pages[1].contains(QString::fromUtf8("Привет ╔══╗")), qPrintable(pages[1]));
    QVERIFY2(pages[2].contains("third page"), qPrintable(pages[2]));
}

void PreviewWindowTest::saveThatCannotWriteShowsTheErrorBox() {
    SeenBox seen;
    answerNextMessageBox(seen);
    // The parent folders are never created, so the file cannot be opened for writing.
    const QString target = QString::fromStdString(dir_->pathOf("missing/folder/job.pdf"));
    window_->saveAsPdf(target);
    // The icon starts as NoIcon, so this also fails when no message box came up.
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY2(seen.text.contains("job.pdf"), qPrintable(seen.text));
    QVERIFY(!QFile::exists(target));
}

QTEST_MAIN(PreviewWindowTest)
#include "preview_window_test.moc"
