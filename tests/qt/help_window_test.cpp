/*
 * Tests the help window on a small guide written to a temporary folder, and then on the guide
 * built into the program. The window gets the folder's URL and a function for outside links, which
 * here only collects the addresses. Each test moves about by links, buttons, contents or index and
 * compares currentPage with the expected URL, fragment included where the target has one. The last
 * test leaves the window out and checks which address the help button's class asks to have shown.
 */
#include "qt/html_help.h"
#include "qt/help_window.h"
#include "support/temp_dir.h"

#include <QListWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using korvane::help::HelpWindow;
using korvane::test::TempDir;

namespace {

// A guide of two pages and an outside link, beside its contents and index.
void writeSmallGuide(TempDir& dir) {
    dir.write("index.html", "<html><body><h1>Start</h1><p><a href=\"second.html#part\">Second page</a></p>"
                            "<p><a href=\"https://example.org/update\">Web site</a></p></body></html>");
    dir.write("second.html", "<html><body><h1>Second</h1><h2 id=\"part\">Part</h2></body></html>");
    // Builds one entry in the sitemap form of HTML Help: a title and the page it leads to, which
    // may carry a fragment.
    const auto entry = [](const char* name, const char* local) {
        return std::string("<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"") + name +
               "\"><param name=\"Local\" value=\"" + local + "\"></OBJECT>\n";
    };
    // The inner list follows the entry for Start, which makes Second its child in the contents
    // tree instead of a second top-level item.
    dir.write("korvane.hhc", "<HTML><BODY><UL>" + entry("Start", "index.html") + "<UL>" +
                                 entry("Second", "second.html") + "</UL></UL></BODY></HTML>");
    dir.write("korvane.hhk", "<HTML><BODY><UL>" + entry("part", "second.html#part") + "</UL></BODY></HTML>");
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheFirstPageWithContentsAndIndex();
    void followsALinkBetweenPagesAndGoesBackAndForward();
    void sendsOutsideLinksToTheDesktop();
    void contentsAndIndexShowTheirPages();
    void builtInGuideHasAllItsPages();
    void helpButtonShowsTheBuiltInGuideWithoutAHelpFile();

private:
    // Ends the program when the name is unknown, so callers can use the result without a null
    // check.
    template <class T> T* child(const char* name) {
        T* found = window_->findChild<T*>(name);
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    QUrl page(const char* name) const {
        return QUrl::fromLocalFile(QString::fromStdString(dir_->pathOf(name)));
    }
    void clickLink(const QString& href);

    std::unique_ptr<TempDir> dir_;
    QList<QUrl> opened_;
    std::unique_ptr<HelpWindow> window_;
};

void HelpWindowTest::init() {
    dir_ = std::make_unique<TempDir>();
    writeSmallGuide(*dir_);
    // Qt Test runs all test functions on one object, with init before and cleanup after each, so
    // links collected by an earlier test have to be dropped.
    opened_.clear();
    const QUrl folder = QUrl::fromLocalFile(QString::fromStdString(dir_->pathOf("")));
    window_ = std::make_unique<HelpWindow>(folder, [this](const QUrl& url) { opened_.append(url); });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void HelpWindowTest::cleanup() {
    // The window goes first, so it never outlives the folder its pages come from.
    window_.reset();
    dir_.reset();
}

// Clicks the middle of the link's text, as the user would.
void HelpWindowTest::clickLink(const QString& href) {
    // Walks all text fragments until one carries this href, exactly as it is written in the page.
    // The click goes to the middle character: for Second page, 11 characters long, that is offset
    // 5. cursorRect gives viewport coordinates, so the viewport gets the click. A missing link is
    // recorded as a failure, but QFAIL leaves only this helper and the calling test runs on.
    auto* browser = child<QTextBrowser>("page");
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment text = fragment.fragment();
            if (text.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            cursor.setPosition(text.position() + text.length() / 2);
            const QPoint at = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
            return;
        }
    }
    QFAIL(qPrintable("no link to " + href));
}

void HelpWindowTest::opensOnTheFirstPageWithContentsAndIndex() {
    QCOMPARE(window_->windowTitle(), QString("Korvane User's Guide"));
    QCOMPARE(window_->currentPage(), page("index.html"));
    QVERIFY(child<QTextBrowser>("page")->toPlainText().contains("Start"));

    auto* contents = child<QTreeWidget>("contents");
    QCOMPARE(contents->topLevelItemCount(), 1);
    QCOMPARE(contents->topLevelItem(0)->text(0), QString("Start"));
    QCOMPARE(contents->topLevelItem(0)->childCount(), 1);
    QCOMPARE(contents->topLevelItem(0)->child(0)->text(0), QString("Second"));
    QCOMPARE(contents->currentItem(), contents->topLevelItem(0));

    auto* index = child<QListWidget>("index");
    QCOMPARE(index->count(), 1);
    QCOMPARE(index->item(0)->text(), QString("part"));
    QVERIFY(!child<QToolButton>("back")->isEnabled());
    QVERIFY(!child<QToolButton>("forward")->isEnabled());
}

void HelpWindowTest::followsALinkBetweenPagesAndGoesBackAndForward() {
    clickLink("second.html#part");
    // The URL is polled for a while, so the test does not depend on the page changing within the
    // click itself.
    QTRY_COMPARE(window_->currentPage(), QUrl(page("second.html").toString() + "#part"));
    QVERIFY(child<QTextBrowser>("page")->toPlainText().contains("Second"));
    // The contents follow the page shown.
    QCOMPARE(child<QTreeWidget>("contents")->currentItem()->text(0), QString("Second"));
    QVERIFY(opened_.isEmpty());

    auto* back = child<QToolButton>("back");
    auto* forward = child<QToolButton>("forward");
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(window_->currentPage(), page("index.html"));
    QVERIFY(forward->isEnabled());
    forward->click();
    // Only the page is compared here; whether going forward also restores the fragment is left
    // open.
    QCOMPARE(window_->currentPage().adjusted(QUrl::RemoveFragment), page("second.html"));
}

void HelpWindowTest::sendsOutsideLinksToTheDesktop() {
    clickLink("https://example.org/update");
    QTRY_COMPARE(opened_, (QList<QUrl>{QUrl("https://example.org/update")}));
    QCOMPARE(window_->currentPage(), page("index.html"));
}

void HelpWindowTest::contentsAndIndexShowTheirPages() {
    auto* contents = child<QTreeWidget>("contents");
    // visualItemRect is in viewport coordinates and is empty for a hidden item, so this click
    // works only while Start is expanded.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                      contents->visualItemRect(contents->topLevelItem(0)->child(0)).center());
    QCOMPARE(window_->currentPage(), page("second.html"));

    child<QToolButton>("home")->click();
    QCOMPARE(window_->currentPage(), page("index.html"));

    auto* index = child<QListWidget>("index");
    // The signal is emitted by hand because the gesture that activates an item, a single or a
    // double click, depends on the platform.
    emit index->itemActivated(index->item(0));
    QCOMPARE(window_->currentPage(), QUrl(page("second.html").toString() + "#part"));
}

void HelpWindowTest::builtInGuideHasAllItsPages() {
    // Resolving a dot against the start page gives its folder, which is what the constructor
    // expects; the window must then find the start page by itself.
    HelpWindow guide(HelpWindow::GuideStart.resolved(QUrl(".")), [](const QUrl&) {});
    QCOMPARE(guide.currentPage(), HelpWindow::GuideStart);
    auto* contents = guide.findChild<QTreeWidget*>("contents");
    auto* browser = guide.findChild<QTextBrowser*>("page");
    QVERIFY(contents->topLevelItemCount() > 1);
    // Every page of the contents comes from the program's resources, under the title it is listed by.
    for (QTreeWidgetItemIterator it(contents); *it; ++it) {
        // The iterator visits nested items as well, and each item keeps its page's URL under
        // Qt::UserRole. A page that is missing would leave the browser without text or with
        // another title.
        guide.showPage((*it)->data(0, Qt::UserRole).toUrl());
        QVERIFY2(!browser->toPlainText().trimmed().isEmpty(), qPrintable((*it)->text(0)));
        QCOMPARE(browser->documentTitle(), (*it)->text(0));
    }
    QVERIFY(guide.findChild<QListWidget*>("index")->count() > 10);
}

void HelpWindowTest::helpButtonShowsTheBuiltInGuideWithoutAHelpFile() {
    QList<QUrl> shown;
    HtmlHelp help(
        [&](const QUrl& url) {
            // Records the address and reports success, so no window opens.
            shown.append(url);
            return true;
        },
        HelpWindow::GuideStart);
    help.showContents();
    // A help file beside the program changes nothing: the built-in guide is the one shown.
    help.setHelpFile(QString::fromStdString(dir_->write("korvane.chm", "ITSF")));
    help.showContents();
    // One entry for each call of showContents, both the same: the first was made before a help
    // file was set and the second after it.
    QCOMPARE(shown, (QList<QUrl>{HelpWindow::GuideStart, HelpWindow::GuideStart}));
}

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
