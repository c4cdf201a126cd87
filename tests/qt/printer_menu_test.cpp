#include "qt/html_help.h"
#include "qt/modal_box.h"
#include "qt/preview_window.h"
#include "qt/uMain.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

using korvane::test::EventLog;
using korvane::test::RecordingSpooler;
using korvane::test::TempDir;

namespace {

// What a menu offered: its items' texts, each with + when ticked and - when disabled.
QStringList itemsOf(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        items << action->text() + (action->isChecked() ? "+" : "") + (action->isEnabled() ? "" : "-");
    }
    return items;
}

QAction* itemNamed(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class PrinterMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rightClickOnThePrinterListOpensTheMenu();
    void keyboardOpensTheSameMenuOnce_data();
    void keyboardOpensTheSameMenuOnce();
    void otherKeysStayWithTheList();
    void previewOpensWithThePagesPrintMakes();
    void previewOfAMissingFileShowsTheMessageAndNoWindow();

private:
    // Opens the menu by a right click on the printer list, hands it to act, then closes it.
    void openMenu(const std::function<void(QMenu*)>& act);
    PreviewWindow* openPreview();

    std::unique_ptr<TempDir> dir_;
    EventLog log_;
    std::unique_ptr<RecordingSpooler> spooler_;
    std::unique_ptr<HtmlHelp> help_;
    std::unique_ptr<TfmMain> window_;
    QComboBox* printers_ = nullptr;
};

void PrinterMenuTest::init() {
    dir_ = std::make_unique<TempDir>();
    log_.clear();
    spooler_ = std::make_unique<RecordingSpooler>(log_);
    spooler_->names = {"Epson LX-300", "Star NX"};
    help_ = std::make_unique<HtmlHelp>([](const QUrl&) { return true; });
    window_ = std::make_unique<TfmMain>(*spooler_, *help_);
    window_->FormCreate(QString::fromStdString(dir_->pathOf("korvane")), {});
    window_->show();
    printers_ = window_->findChild<QComboBox*>("cmbPrinters");
    QVERIFY(printers_);
}

void PrinterMenuTest::cleanup() {
    stopWatchingModals();
    window_.reset();
    help_.reset();
    spooler_.reset();
    dir_.reset();
}

void PrinterMenuTest::openMenu(const std::function<void(QMenu*)>& act) {
    bool shown = false;
    whenPopupShows([&](QWidget* popup) {
        shown = true;
        auto* menu = qobject_cast<QMenu*>(popup);
        QVERIFY2(menu, popup->metaObject()->className());
        act(menu);
        if (menu->isVisible())
            menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), printers_->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(printers_, &click);
    QVERIFY(shown);
}

void PrinterMenuTest::rightClickOnThePrinterListOpensTheMenu() {
    QStringList items;
    QString name;
    openMenu([&](QMenu* menu) {
        items = itemsOf(menu);
        name = menu->objectName();
    });
    QCOMPARE(name, QString("mnuPrinter"));
    QCOMPARE(items,
             QStringList({"Print as &ESC/P bytes+", "Print as &pages", "Pre&view...", "Print &offset..."}));
}

void PrinterMenuTest::keyboardOpensTheSameMenuOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void PrinterMenuTest::keyboardOpensTheSameMenuOnce() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    int menus = 0;
    QStringList items;
    whenPopupShows([&](QWidget* popup) {
        ++menus;
        items = itemsOf(qobject_cast<QMenu*>(popup));
        // A second menu, opened by a context menu event that follows the key, would come up here.
        QTimer::singleShot(50, popup, &QWidget::close);
    });
    printers_->setFocus();
    QTest::keyClick(printers_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                   printers_->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(printers_, &fromKeyboard);
    QCOMPARE(menus, 1);
    QCOMPARE(items.size(), 4);
}

void PrinterMenuTest::otherKeysStayWithTheList() {
    printers_->setFocus();
    QTest::keyClick(printers_, Qt::Key_Down);
    QCOMPARE(printers_->currentIndex(), 1);
    QTest::keyClick(printers_, Qt::Key_F10);
    QVERIFY(!QApplication::activePopupWidget());
}

PreviewWindow* PrinterMenuTest::openPreview() {
    openMenu([](QMenu* menu) {
        QAction* preview = itemNamed(menu, "Pre&view...");
        QVERIFY(preview && preview->isEnabled());
        menu->setActiveAction(preview);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    return window_->findChild<PreviewWindow*>("fmPreview");
}

void PrinterMenuTest::previewOpensWithThePagesPrintMakes() {
    // 70 lines, printed without form feeds: the printer breaks them at its 11-inch form, onto two
    // pages, however many pages Print counts at 4 page lines.
    std::string text;
    for (int line = 1; line <= 70; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    window_->findChild<QLineEdit*>("edtFileName")
        ->setText(QString::fromStdString(dir_->write("doc.txt", text)));
    window_->findChild<QLineEdit*>("edtPage1")->setText("4");

    PreviewWindow* preview = openPreview();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->findChild<QLabel*>("lblPage")->text(), QString("Page 1 of 2"));
    QVERIFY(log_.empty());
    QCOMPARE(window_->findChild<QLabel*>("lblPage")->text(), QString("0"));
}

void PrinterMenuTest::previewOfAMissingFileShowsTheMessageAndNoWindow() {
    window_->findChild<QLineEdit*>("edtFileName")->setText(QString::fromStdString(dir_->pathOf("gone.txt")));
    SeenBox seen;
    answerNextMessageBox(seen);
    QVERIFY(!openPreview());
    QVERIFY2(seen.text.contains("gone.txt"), qPrintable(seen.title + "|" + seen.text));
}

QTEST_MAIN(PrinterMenuTest)
#include "printer_menu_test.moc"
