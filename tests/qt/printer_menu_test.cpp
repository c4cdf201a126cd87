/*
 * Exercises the context menu of the main window's printer list: how it opens, which print choice
 * it ticks, and what its offset and preview items do. The helpers arm a pop-up watcher, send the
 * event that opens the menu, and act on it while it is up. Results are read back through a second
 * preferences store on the same path, from the window's widgets, and from two event logs that tell
 * which spooler got the job. A fresh window is built for each test and destroyed before the
 * objects it was given.
 */
#include "qt/html_help.h"
#include "qt/modal_box.h"
#include "qt/preview_window.h"
#include "qt/uMain.h"
#include "support/preferences_location.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

using korvane::PrintAs;
using korvane::PrinterPreferences;
using korvane::PrinterPreferencesStore;
using korvane::test::EventLog;
using korvane::test::PreferencesLocation;
using korvane::test::RecordingSpooler;
using korvane::test::TempDir;

namespace {

// What a menu offered: its items' texts, each with + when ticked and - when disabled.
QStringList itemsOf(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // An item both ticked and disabled ends in "+-". The & that marks the shortcut letter
        // stays in the text, so expected lists must include it.
        items << action->text() + (action->isChecked() ? "+" : "") + (action->isEnabled() ? "" : "-");
    }
    return items;
}

// The text must match exactly, & included; null means the menu has no such item.
QAction* itemNamed(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// QTest runs init and cleanup around each test function, and around each data row. The helpers are
// declared outside the slots section so that they are not run as tests.
class PrinterMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rightClickOnThePrinterListOpensTheMenu();
    void choiceIsTickedAsRememberedForTheSelectedPrinter();
    void offsetBoxKeepsTheOffsetForThePrinter();
    void keyboardOpensTheSameMenuOnce_data();
    void keyboardOpensTheSameMenuOnce();
    void otherKeysStayWithTheList();
    void previewOpensWithThePagesPrintMakes();
    void previewOfAMissingFileShowsTheMessageAndNoWindow();

private:
    // Opens the menu by a right click on the printer list, hands it to act, then closes it.
    void openMenu(const std::function<void(QMenu*)>& act);
    // Opens the menu and chooses the item by the keyboard, as a user does.
    void choose(const QString& item);
    // Opens and closes the real menu on each call, so the ticks are those of that moment.
    QStringList menuItems();
    PreviewWindow* openPreview();

    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<PreferencesLocation> location_;
    // log_ records the spooler handed to the window, pagesLog_ the ones its factory makes, so a
    // test can tell which way a job went.
    EventLog log_;
    EventLog pagesLog_;
    std::unique_ptr<RecordingSpooler> spooler_;
    std::unique_ptr<HtmlHelp> help_;
    std::unique_ptr<TfmMain> window_;
    // Belongs to the window, so it is valid only until cleanup destroys that; init looks it up
    // again.
    QComboBox* printers_ = nullptr;
};

void PrinterMenuTest::init() {
    dir_ = std::make_unique<TempDir>();
    log_.clear();
    spooler_ = std::make_unique<RecordingSpooler>(log_);
    // The first name is the one selected when the window opens, so tests that pick no printer work
    // on the Epson LX-300.
    spooler_->names = {"Epson LX-300", "Star NX"};
    help_ = std::make_unique<HtmlHelp>([](const QUrl&) { return true; });
    location_ = std::make_unique<PreferencesLocation>();
    window_ = std::make_unique<TfmMain>(
        *spooler_, *help_, PrinterPreferencesStore(location_->path()),
        [this](const PrinterPreferences&) { return std::make_unique<RecordingSpooler>(pagesLog_); });
    window_->FormCreate(QString::fromStdString(dir_->pathOf("korvane")), {});
    window_->show();
    printers_ = window_->findChild<QComboBox*>("cmbPrinters");
    QVERIFY(printers_);
}

// The window goes first because it was built with references to the spooler and the help. Watchers
// are stopped before that, so none can act on a later test's menu.
void PrinterMenuTest::cleanup() {
    stopWatchingModals();
    window_.reset();
    help_.reset();
    spooler_.reset();
    location_.reset();
    dir_.reset();
}

// The menu has to run its own event loop inside sendEvent: the watcher fires from that loop, and
// shown is checked as soon as the event returns. The captures by reference rely on this too.
void PrinterMenuTest::openMenu(const std::function<void(QMenu*)>& act) {
    bool shown = false;
    whenPopupShows([&](QWidget* popup) {
        shown = true;
        auto* menu = qobject_cast<QMenu*>(popup);
        QVERIFY2(menu, popup->metaObject()->className());
        act(menu);
        // act may have chosen an item, which closes the menu already.
        if (menu->isVisible())
            menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), printers_->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(printers_, &click);
    QVERIFY(shown);
}

QStringList PrinterMenuTest::menuItems() {
    QStringList items;
    openMenu([&](QMenu* menu) { items = itemsOf(menu); });
    return items;
}

// A missing or disabled item fails the check and returns from the callback only; openMenu then
// closes the menu, so the test is not left waiting.
void PrinterMenuTest::choose(const QString& item) {
    openMenu([&](QMenu* menu) {
        QAction* chosen = itemNamed(menu, item);
        QVERIFY2(chosen && chosen->isEnabled(), qPrintable(item));
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

void PrinterMenuTest::choiceIsTickedAsRememberedForTheSelectedPrinter() {
    // Only the Star NX gets a saved choice. The Epson, still selected, has none and must show
    // ESC/P bytes as the default.
    PrinterPreferencesStore(location_->path()).save("Star NX", {PrintAs::Pages, 0, 0});
    QCOMPARE(menuItems().mid(0, 2), QStringList({"Print as &ESC/P bytes+", "Print as &pages"}));
    printers_->setCurrentIndex(1);
    QCOMPARE(menuItems().mid(0, 2), QStringList({"Print as &ESC/P bytes", "Print as &pages+"}));

    // Checks both the tick and the stored value, since the menu alone could show a choice that was
    // never saved.
    choose("Print as &ESC/P bytes");
    QCOMPARE(menuItems().mid(0, 2), QStringList({"Print as &ESC/P bytes+", "Print as &pages"}));
    QCOMPARE(PrinterPreferencesStore(location_->path()).load("Star NX").preferences.printAs,
             PrintAs::EscpBytes);

    // Print goes to the spooler the choice names.
    choose("Print as &pages");
    window_->findChild<QLineEdit*>("edtFileName")
        ->setText(QString::fromStdString(dir_->write("a.txt", "a\r\n")));
    window_->findChild<QPushButton*>("btnPrint")->click();
    // The spooler given to the window must stay unused, as the job goes to one made by the
    // factory.
    QVERIFY(log_.empty());
    QVERIFY(!pagesLog_.empty());
}

void PrinterMenuTest::offsetBoxKeepsTheOffsetForThePrinter() {
    // Saved after the window was built and for the printer already selected, so the 1.5 seen in
    // the box proves that the preference is not read only at start.
    PrinterPreferencesStore(location_->path()).save("Epson LX-300", {PrintAs::Pages, 1.5, 0});
    double shownX = 0;
    // Two watchers wait at once here: choose arms its own for the pop-up, and this one looks only
    // for modal widgets, so the menu cannot set it off.
    whenModalShows([&](QWidget* modal) {
        QCOMPARE(modal->objectName(), QString("fmOffset"));
        auto* x = modal->findChild<QDoubleSpinBox*>("edtOffsetX");
        auto* y = modal->findChild<QDoubleSpinBox*>("edtOffsetY");
        QVERIFY(x && y);
        shownX = x->value();
        x->setValue(-2.5);
        y->setValue(4);
        // accept is called by name because the box is known here only as a QWidget.
        QMetaObject::invokeMethod(modal, "accept");
    });
    choose("Print &offset...");
    QCOMPARE(shownX, 1.5);
    // The offsets change, while the print choice saved with them must survive.
    QCOMPARE(PrinterPreferencesStore(location_->path()).load("Epson LX-300").preferences,
             (PrinterPreferences{PrintAs::Pages, -2.5, 4}));
}

void PrinterMenuTest::rightClickOnThePrinterListOpensTheMenu() {
    QStringList items;
    QString name;
    openMenu([&](QMenu* menu) {
        items = itemsOf(menu);
        name = menu->objectName();
    });
    QCOMPARE(name, QString("mnuPrinter"));
    // No item carries a minus, so preview and offset are offered even before a file is named.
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
    // Follows the key press with the context menu event that a system may send for the same key;
    // the two together must open one menu.
    QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                   printers_->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(printers_, &fromKeyboard);
    QCOMPARE(menus, 1);
    QCOMPARE(items.size(), 4);
}

// Down must still move the selection from 0 to 1, and F10 without Shift must open nothing.
void PrinterMenuTest::otherKeysStayWithTheList() {
    printers_->setFocus();
    QTest::keyClick(printers_, Qt::Key_Down);
    QCOMPARE(printers_->currentIndex(), 1);
    QTest::keyClick(printers_, Qt::Key_F10);
    QVERIFY(!QApplication::activePopupWidget());
}

// Returns null when no preview came up. The window is found as a child of the main window, which
// deletes it, so callers must not.
PreviewWindow* PrinterMenuTest::openPreview() {
    choose("Pre&view...");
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
    // At 4 lines a page, 70 lines would make 18 pages, so a label that says 2 shows that the
    // preview does not use this number.
    window_->findChild<QLineEdit*>("edtPage1")->setText("4");

    PreviewWindow* preview = openPreview();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->findChild<QLabel*>("lblPage")->text(), QString("Page 1 of 2"));
    // A preview must not print: nothing reaches the spooler, and the main window's own page label
    // stays at 0.
    QVERIFY(log_.empty());
    QCOMPARE(window_->findChild<QLabel*>("lblPage")->text(), QString("0"));
}

void PrinterMenuTest::previewOfAMissingFileShowsTheMessageAndNoWindow() {
    // The path is only named, never written, so the file is missing from the new directory.
    window_->findChild<QLineEdit*>("edtFileName")->setText(QString::fromStdString(dir_->pathOf("gone.txt")));
    SeenBox seen;
    // Armed before the menu opens, because the message appears while openPreview is still running.
    answerNextMessageBox(seen);
    QVERIFY(!openPreview());
    QVERIFY2(seen.text.contains("gone.txt"), qPrintable(seen.title + "|" + seen.text));
}

QTEST_MAIN(PrinterMenuTest)
#include "printer_menu_test.moc"
