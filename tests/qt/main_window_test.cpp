#include "printing/in_out_error.h"
#include "printing/messages.h"
#include "qt/fitting_combo_box.h"
#include "qt/html_help.h"
#include "qt/jv_calc_edit.h"
#include "qt/jv_link_label.h"
#include "qt/korvane_application.h"
#include "qt/modal_box.h"
#include "qt/uMain.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"
#include "support/write_lock_holder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <memory>

using korvane::test::EventLog;
using korvane::test::RecordingSpooler;
using korvane::test::TempDir;

namespace {

const std::string Header = "\x1B\x52\x02";
const std::string Standard = std::string("\x1B\x21\x00", 3);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowHasCaptionAndScaledClientArea();
    void controlsStartAtTheirDefaults_data();
    void controlsStartAtTheirDefaults();
    void everyLabelKeepsAGapBeforeItsControl_data();
    void everyLabelKeepsAGapBeforeItsControl();
    void listsBoxesFieldsAndBarStartAtTheirDefaults();
    void everyPrintModeShowsWholeInTheList();
    void everyPrintModeShowsWholeInTheBox_data();
    void everyPrintModeShowsWholeInTheBox();
    void keyboardPressesOnlyTheIntendedButtons();
    void tabWalksTheSettingsAndTheButtons();
    void chkFeedEnablesEdtPage2WhileUnticked();
    void startUpTakesFirstArgumentWhenItIsAnExistingFile_data();
    void startUpTakesFirstArgumentWhenItIsAnExistingFile();
    void startUpListsPrintersAndSelectsTheFirst();
    void startUpWithoutPrintersSelectsNothing();
    void helpShowsTheChmBesideTheProgram();
    void helpWithoutChmDoesNothing();
    void aboutLinkShowsTheAboutBoxModally();
    void openDialogTakesAConfirmedFileAsFullPath();
    void cancelledOpenDialogKeepsTheName();
    void printSendsTheFileWithTheControlsSettings();
    void printReadsModeFeedAndLengthsFromTheControls();
    void emptyFileShowsAnEmptyBarAndKeepsThePageLabel();
    void barEndsAtTheBytesWrittenOnALongPage();
    void missingFileShowsItsMessage();
    void printerThatCannotBeOpenedShowsItsMessage();
    void readerFailureShowsTheErrorBoxAndWindowStaysUsable();
    void closeDuringJobTakesEffectWhenItEnds();
    void secondPrintDuringJobIsIgnored();

private:
    template <class T> T* control(const char* name) {
        T* found = window_->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void showWindow();
    int scaled(int pixels) const { return int(std::lround(pixels * scale_)); }
    QString writeFile(const std::string& name, const std::string& bytes) {
        return QString::fromStdString(dir_->write(name, bytes));
    }
    void startWith(const QString& fileName) { window_->FormCreate(qs(dir_->pathOf("korvane")), {fileName}); }
    // Unticks the conversion so that the bytes arrive as written, and presses Print.
    void printWithoutConversion();

    std::unique_ptr<TempDir> dir_;
    EventLog log_;
    std::unique_ptr<RecordingSpooler> spooler_;
    QList<QUrl> opened_;
    std::unique_ptr<HtmlHelp> help_;
    std::unique_ptr<TfmMain> window_;
    double scale_ = 1;
};

void MainWindowTest::init() {
    dir_ = std::make_unique<TempDir>();
    log_.clear();
    spooler_ = std::make_unique<RecordingSpooler>(log_);
    spooler_->names = {"Epson LX-300", "Star NX"};
    opened_.clear();
    help_ = std::make_unique<HtmlHelp>([this](const QUrl& url) {
        opened_.append(url);
        return true;
    });
    window_ = std::make_unique<TfmMain>(*spooler_, *help_);
    scale_ = double(window_->fontMetrics().height()) / TfmMain::DesignLineHeight;
}

void MainWindowTest::cleanup() {
    stopWatchingModals();
    window_.reset();
    help_.reset();
    spooler_.reset();
    dir_.reset();
}

void MainWindowTest::showWindow() {
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void MainWindowTest::printWithoutConversion() {
    control<QCheckBox>("chkAnsiOem")->setChecked(false);
    control<QPushButton>("btnPrint")->click();
}

void MainWindowTest::windowHasCaptionAndScaledClientArea() {
    QCOMPARE(window_->windowTitle(), QString("Korvane - Print Text Files"));
    QCOMPARE(window_->objectName(), QString("fmMain"));
    QCOMPARE(window_->size(), QSize(scaled(515), scaled(341)));
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QVERIFY(!(window_->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(window_->font().pointSize(), 8);
    const QPoint offCentre = window_->geometry().center() - window_->screen()->geometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2, "the window is centred on the desktop");
}

void MainWindowTest::controlsStartAtTheirDefaults_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<bool>("sizeFixed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("besideLabel");

    const auto row = [](const char* name, const char* className, const char* text, QRect design,
                        bool sizeFixed, bool enabled = true, bool besideLabel = false) {
        QTest::newRow(name) << QString(name) << QString(className) << QString(text) << design << sizeFixed
                            << enabled << besideLabel;
    };
    // Labels size themselves to their text, so only their position is fixed. A control beside a label
    // may start further right to leave a gap after the label's text, but keeps its right edge.
    row("Label3", "QLabel", "Printer:", {81, 20, 33, 13}, false);
    row("cmbPrinters", "QComboBox", "", {144, 16, 225, 21}, true, true, true);
    row("JvLinkLabel2", "TJvLinkLabel", "", {408, 20, 38, 13}, true);
    row("Label1", "QLabel", "Print mode:", {81, 76, 53, 13}, false);
    row("cmbModes", "QComboBox", "Standard", {144, 72, 113, 21}, true, true, true);
    row("Label2", "QLabel", "Page lines:", {319, 76, 52, 13}, false);
    row("edtPage1", "TJvCalcEdit", "66", {389, 72, 57, 21}, true, true, true);
    row("chkFeed", "LeftCaptionCheckBox", "Feed page: Avto / Manual", {81, 112, 248, 17}, true);
    row("edtPage2", "TJvCalcEdit", "67", {389, 110, 57, 21}, true, false, true);
    row("chkAnsiOem", "LeftCaptionCheckBox", "Coding: OEM - DOS / Ansi - Windows", {81, 147, 249, 17}, true);
    row("Label4", "QLabel", "File:", {8, 181, 19, 13}, false);
    row("edtFileName", "QLineEdit", "", {48, 177, 417, 21}, true, false, true);
    row("btnFile", "QToolButton", "", {472, 175, 33, 24}, true);
    row("pb", "QProgressBar", "", {66, 216, 391, 9}, true);
    row("Label5", "QLabel", "Page", {222, 244, 25, 13}, false);
    row("lblPage", "QLabel", "0", {278, 244, 6, 13}, false, true, true);
    row("btnHelp", "QToolButton", "", {27, 276, 34, 32}, true);
    row("btnPrint", "QPushButton", "&Print", {152, 276, 97, 33}, true);
    row("btnClose", "QPushButton", "E&xit", {272, 276, 97, 33}, true);
}

void MainWindowTest::controlsStartAtTheirDefaults() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(QRect, design);
    QFETCH(bool, sizeFixed);
    QFETCH(bool, enabled);
    QFETCH(bool, besideLabel);

    auto* widget = control<QWidget>(name.toLatin1().constData());
    QCOMPARE(widget->metaObject()->className(), className);
    QCOMPARE(widget->y(), scaled(design.top()));
    if (besideLabel)
        QVERIFY(widget->x() >= scaled(design.left()));
    else
        QCOMPARE(widget->x(), scaled(design.left()));
    if (sizeFixed) {
        QCOMPARE(widget->height(), scaled(design.height()));
        QCOMPARE(widget->x() + widget->width(), scaled(design.left()) + scaled(design.width()));
    }
    QCOMPARE(widget->isEnabled(), enabled);
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        QCOMPARE(edit->text(), text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        QCOMPARE(combo->currentText(), text);
}

void MainWindowTest::everyLabelKeepsAGapBeforeItsControl_data() {
    QTest::addColumn<int>("letterSpacing"); // percent of the font's own
    QTest::newRow("window font") << 100;
    QTest::newRow("font half as wide again") << 150;
}

void MainWindowTest::everyLabelKeepsAGapBeforeItsControl() {
    QFETCH(int, letterSpacing);
    const QFont previous = QApplication::font();
    QFont wide = previous;
    wide.setLetterSpacing(QFont::PercentageSpacing, letterSpacing);
    QApplication::setFont(wide);
    window_ = std::make_unique<TfmMain>(*spooler_, *help_);
    QApplication::setFont(previous);

    const QList<QPair<const char*, const char*>> pairs = {{"Label3", "cmbPrinters"},
                                                          {"Label1", "cmbModes"},
                                                          {"Label2", "edtPage1"},
                                                          {"Label4", "edtFileName"},
                                                          {"Label5", "lblPage"}};
    for (const auto& [labelName, controlName] : pairs) {
        auto* label = control<QLabel>(labelName);
        const int textRight = label->x() + label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(control<QWidget>(controlName)->x() - textRight >= scaled(korvane::ui::MainLayout::LabelGap),
                 controlName);
        QVERIFY2(label->width() >= label->sizeHint().width(), labelName);
    }
    // The drop-down lists and the number fields stay aligned in their columns.
    QCOMPARE(control<QWidget>("cmbPrinters")->x(), control<QWidget>("cmbModes")->x());
    QCOMPARE(control<QWidget>("edtPage1")->x(), control<QWidget>("edtPage2")->x());
}

void MainWindowTest::listsBoxesFieldsAndBarStartAtTheirDefaults() {
    QCOMPARE(control<QComboBox>("cmbModes")->count(), 4);
    QStringList modes;
    for (int i = 0; i < 4; ++i)
        modes << control<QComboBox>("cmbModes")->itemText(i);
    QCOMPARE(modes, (QStringList{"Standard", "Standard elite", "Condensed", "Condensed elite"}));
    QVERIFY(control<QCheckBox>("chkFeed")->isChecked());
    QVERIFY(control<QCheckBox>("chkAnsiOem")->isChecked());
    QCOMPARE(control<TJvCalcEdit>("edtPage1")->value(), 66.0);
    QCOMPARE(control<TJvCalcEdit>("edtPage2")->value(), 67.0);
    QCOMPARE(control<QProgressBar>("pb")->minimum(), 0);
    QCOMPARE(control<QProgressBar>("pb")->maximum(), 100);
    QCOMPARE(control<QProgressBar>("pb")->value(), 0);
    QCOMPARE(control<TJvLinkLabel>("JvLinkLabel2")->caption(), QString("<link>About</link>\r\n"));
    QVERIFY(control<QToolButton>("btnHelp")->autoRaise());
}

// The print-mode box keeps its right edge and is narrower than its longest entry; the list that drops
// down gives each entry the width its delegate asks for.
void MainWindowTest::everyPrintModeShowsWholeInTheList() {
    showWindow();
    auto* modes = control<QComboBox>("cmbModes");
    modes->showPopup();
    QAbstractItemView* list = modes->view();
    QTRY_VERIFY(list->isVisible());
    for (int row = 0; row < modes->count(); ++row) {
        const QModelIndex entry = list->model()->index(row, 0);
        QVERIFY2(list->sizeHintForIndex(entry).width() <= list->viewport()->width(),
                 qPrintable(modes->itemText(row)));
    }
    modes->hidePopup();
    QCOMPARE(modes->geometry().right() + 1, scaled(144 + 113));
}

void MainWindowTest::everyPrintModeShowsWholeInTheBox_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("narrowed");
    QTest::newRow("Standard") << 0 << false;
    QTest::newRow("Standard elite") << 1 << false;
    QTest::newRow("Condensed") << 2 << false;
    QTest::newRow("Condensed elite") << 3 << true;
}

// The chosen entry is drawn whole inside the box's text area; only an entry that would be cut off
// is drawn narrower, and the box keeps its right edge.
void MainWindowTest::everyPrintModeShowsWholeInTheBox() {
    QFETCH(int, mode);
    QFETCH(bool, narrowed);
    showWindow();
    auto* modes = dynamic_cast<FittingComboBox*>(control<QComboBox>("cmbModes"));
    QVERIFY(modes);
    modes->setCurrentIndex(mode);
    QStyleOptionComboBox option;
    option.initFrom(modes);
    option.frame = modes->hasFrame();
    option.currentText = modes->currentText();
    const QRect textArea =
        modes->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, modes);
    // The styles draw the label a pixel in from each side of its area.
    QVERIFY2(QFontMetrics(modes->textFont()).horizontalAdvance(modes->currentText()) <= textArea.width() - 2,
             qPrintable(modes->currentText()));
    QCOMPARE(modes->textFont() != modes->font(), narrowed);
    QCOMPARE(modes->geometry().right() + 1, scaled(144 + 113));
}

void MainWindowTest::keyboardPressesOnlyTheIntendedButtons() {
    showWindow();
    auto* print = control<QPushButton>("btnPrint");
    QVERIFY(!print->isDefault());
    QVERIFY(!control<QPushButton>("btnClose")->isDefault());
    QSignalSpy printed(print, &QPushButton::clicked);
    // Esc and Enter on a field press nothing.
    QTest::keyClick(control<QComboBox>("cmbModes"), Qt::Key_Escape);
    control<TJvCalcEdit>("edtPage1")->setFocus();
    QTest::keyClick(control<TJvCalcEdit>("edtPage1"), Qt::Key_Return);
    QCOMPARE(printed.count(), 0);
    QVERIFY(window_->isVisible());

    SeenBox first;
    answerNextMessageBox(first);
    // A mnemonic presses its button the way a click does, after a short animation.
    QTest::keyClick(control<TJvCalcEdit>("edtPage1"), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(printed.count(), 1);
    QCOMPARE(first.text, QString("File:  not exist."));

    SeenBox second;
    answerNextMessageBox(second);
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Return);
    QCOMPARE(printed.count(), 2);

    showWindow(); // the offscreen platform does not hand activation back when a box closes
    QTest::keyClick(print, Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!window_->isVisible());
}

void MainWindowTest::tabWalksTheSettingsAndTheButtons() {
    showWindow();
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("cmbPrinters"));
    const auto walk = [] {
        QStringList names;
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        return names;
    };
    QCOMPARE(walk(), (QStringList{"cmbModes", "edtPage1", "chkFeed", "chkAnsiOem", "btnPrint", "btnClose",
                                  "cmbPrinters"}));
    control<QCheckBox>("chkFeed")->click();
    control<QWidget>("cmbPrinters")->setFocus();
    QCOMPARE(walk(), (QStringList{"cmbModes", "edtPage1", "chkFeed", "edtPage2", "chkAnsiOem", "btnPrint",
                                  "btnClose"}));
}

void MainWindowTest::chkFeedEnablesEdtPage2WhileUnticked() {
    showWindow();
    auto* feed = control<QCheckBox>("chkFeed");
    auto* length = control<TJvCalcEdit>("edtPage2");
    QTest::mouseClick(feed, Qt::LeftButton, {}, QPoint(5, feed->height() / 2));
    QVERIFY(!feed->isChecked());
    QVERIFY(length->isEnabled());
    feed->setFocus();
    QTest::keyClick(feed, Qt::Key_Space);
    QVERIFY(feed->isChecked());
    QVERIFY(!length->isEnabled());
    QCOMPARE(length->value(), 67.0);
    // The conversion box changes nothing but itself.
    control<QCheckBox>("chkAnsiOem")->click();
    QVERIFY(!length->isEnabled());
}

void MainWindowTest::startUpTakesFirstArgumentWhenItIsAnExistingFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative name kept relative") << QStringList{"doc.txt"} << "doc.txt";
    QTest::newRow("name with blanks") << QStringList{"my doc.txt"} << "my doc.txt";
    QTest::newRow("only the first counts") << QStringList{"doc.txt", "my doc.txt"} << "doc.txt";
    QTest::newRow("folder") << QStringList{"folder"} << "";
    QTest::newRow("missing file") << QStringList{"missing.txt", "doc.txt"} << "";
    QTest::newRow("wildcard") << QStringList{"*.txt"} << "";
    QTest::newRow("no argument") << QStringList{} << "";
}

void MainWindowTest::startUpTakesFirstArgumentWhenItIsAnExistingFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    dir_->write("doc.txt", "x");
    dir_->write("my doc.txt", "x");
    QDir(qs(dir_->path().string())).mkdir("folder");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(qs(dir_->path().string()));
    window_->FormCreate(qs(dir_->pathOf("korvane")), arguments);
    QDir::setCurrent(previous);
    QCOMPARE(control<QLineEdit>("edtFileName")->text(), expected);
}

void MainWindowTest::startUpListsPrintersAndSelectsTheFirst() {
    window_->FormCreate(qs(dir_->pathOf("korvane")), {});
    auto* printers = control<QComboBox>("cmbPrinters");
    QCOMPARE(printers->count(), 2);
    QCOMPARE(printers->itemText(1), QString("Star NX"));
    QCOMPARE(printers->currentIndex(), 0);
    QCOMPARE(window_->presenter().printerName(), std::string("Epson LX-300"));
}

void MainWindowTest::startUpWithoutPrintersSelectsNothing() {
    spooler_->names.clear();
    window_->FormCreate(qs(dir_->pathOf("korvane")), {});
    QCOMPARE(control<QComboBox>("cmbPrinters")->currentIndex(), -1);
    QCOMPARE(window_->presenter().printerName(), std::string());
}

void MainWindowTest::helpShowsTheChmBesideTheProgram() {
    const QString chm = qs(dir_->write("korvane.chm", "ITSF"));
    window_->FormCreate(qs(dir_->pathOf("korvane")), {});
    // Decided once: a help file removed later is still the one asked for.
    control<QToolButton>("btnHelp")->click();
    QCOMPARE(opened_, (QList<QUrl>{QUrl::fromLocalFile(chm)}));
    QCOMPARE(HtmlHelp::helpFileFor("/opt/k/korvane.bin"), QString("/opt/k/korvane.chm"));
    QCOMPARE(HtmlHelp::helpFileFor("/opt/k.d/korvane"), QString("/opt/k.d/korvane.chm"));
}

void MainWindowTest::helpWithoutChmDoesNothing() {
    window_->FormCreate(qs(dir_->pathOf("korvane")), {});
    dir_->write("korvane.chm", "put there after start-up");
    control<QToolButton>("btnHelp")->click();
    QVERIFY(opened_.isEmpty());
}

void MainWindowTest::aboutLinkShowsTheAboutBoxModally() {
    showWindow();
    QString shown;
    bool ownedByWindow = false;
    whenModalShows([&](QWidget* modal) {
        shown = modal->metaObject()->className();
        ownedByWindow = modal->parentWidget() == window_.get();
        modal->close();
    });
    auto* link = control<TJvLinkLabel>("JvLinkLabel2");
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, link->height() / 2));
    QCOMPARE(shown, QString("TfmAbout"));
    QVERIFY(ownedByWindow);
}

void MainWindowTest::openDialogTakesAConfirmedFileAsFullPath() {
    const QString file = qs(dir_->write("report.txt", "x"));
    window_->FormCreate(qs(dir_->pathOf("korvane")), {});
    QString filter;
    whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, modal->metaObject()->className());
        filter = dialog->nameFilters().join('|');
        dialog->setDirectory(qs(dir_->path().string()));
        dialog->selectFile("report.txt");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    control<QToolButton>("btnFile")->click();
    QCOMPARE(filter, QString("Text Files (*.txt)"));
    QCOMPARE(control<QLineEdit>("edtFileName")->text(), file);
}

void MainWindowTest::cancelledOpenDialogKeepsTheName() {
    dir_->write("old.txt", "x");
    QDir::setCurrent(qs(dir_->path().string()));
    window_->FormCreate(qs(dir_->pathOf("korvane")), {"old.txt"});
    whenModalShows([](QWidget* modal) { modal->close(); });
    control<QToolButton>("btnFile")->click();
    QCOMPARE(control<QLineEdit>("edtFileName")->text(), QString("old.txt"));
}

void MainWindowTest::printSendsTheFileWithTheControlsSettings() {
    startWith(writeFile("abc.txt", "abc\r\n"));
    control<QComboBox>("cmbPrinters")->setCurrentIndex(1);
    printWithoutConversion();
    QCOMPARE(spooler_->openedPrinter, std::string("Star NX"));
    QCOMPARE(spooler_->stream, Header + Standard + "abc\n" + Standard);
    QCOMPARE(control<QLabel>("lblPage")->text(), QString("1"));
    auto* bar = control<QProgressBar>("pb");
    QCOMPARE(bar->maximum(), 5);
    QCOMPARE(bar->value(), 4); // one byte counted for the line end, whatever the file had
}

void MainWindowTest::printReadsModeFeedAndLengthsFromTheControls() {
    startWith(writeFile("two.txt", "a\nb\n"));
    control<QComboBox>("cmbModes")->setCurrentIndex(2);
    control<QCheckBox>("chkFeed")->click();
    control<TJvCalcEdit>("edtPage1")->setValue(0);   // a page end after every line
    control<TJvCalcEdit>("edtPage2")->setValue(1.9); // truncated to 1: two blank lines per page end
    printWithoutConversion();
    QCOMPARE(spooler_->stream, Header + "\x1B\x21\x04" + "a\n\r\n\r\n" + "b\n\r\n\r\n" + Standard);
    QCOMPARE(control<QLabel>("lblPage")->text(), QString("2"));
}

void MainWindowTest::emptyFileShowsAnEmptyBarAndKeepsThePageLabel() {
    startWith(writeFile("one.txt", "x\n"));
    printWithoutConversion();
    QCOMPARE(control<QLabel>("lblPage")->text(), QString("1"));
    spooler_->stream.clear();
    startWith(writeFile("empty.txt", ""));
    control<QPushButton>("btnPrint")->click();
    QCOMPARE(spooler_->stream, Header + Standard + Standard);
    auto* bar = control<QProgressBar>("pb");
    QVERIFY(bar->maximum() > bar->minimum()); // 0..0 would be a busy bar
    QCOMPARE(bar->value(), 0);
    QCOMPARE(control<QLabel>("lblPage")->text(), QString("1"));
}

void MainWindowTest::barEndsAtTheBytesWrittenOnALongPage() {
    std::string text;
    for (int i = 0; i < 3001; ++i)
        text += "ab\r\n";
    startWith(writeFile("long.txt", text));
    control<TJvCalcEdit>("edtPage1")->setValue(1e6); // one page: no page end shows the bar
    printWithoutConversion();
    auto* bar = control<QProgressBar>("pb");
    QCOMPARE(bar->maximum(), 12004);
    QCOMPARE(bar->value(), 9003); // three bytes counted per line
    QCOMPARE(window_->presenter().progressPosition(), std::uint64_t(9003));
}

void MainWindowTest::missingFileShowsItsMessage() {
    showWindow();
    SeenBox seen;
    answerNextMessageBox(seen);
    control<QPushButton>("btnPrint")->click();
    QCOMPARE(seen.text, QString("File:  not exist."));
    QCOMPARE(seen.title, QString("Korvane"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QVERIFY(seen.applicationModal);
    // Wide enough for the caption: at 131 pixels a title bar showed "K...".
    QVERIFY2(seen.width >= scaled(200), qPrintable(QString::number(seen.width)));
    QVERIFY(spooler_->openedPrinter.empty());
}

void MainWindowTest::printerThatCannotBeOpenedShowsItsMessage() {
    startWith(writeFile("a.txt", "a\n"));
    spooler_->refuseOpen();
    SeenBox seen;
    answerNextMessageBox(seen);
    control<QPushButton>("btnPrint")->click();
    QCOMPARE(seen.text, QString("Error open printer: Epson LX-300."));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(control<QProgressBar>("pb")->maximum(), 100);
}

void MainWindowTest::readerFailureShowsTheErrorBoxAndWindowStaysUsable() {
    const QString file = writeFile("locked.txt", "a\n");
    startWith(file);
    showWindow();
    SeenBox seen;
    {
        korvane::test::WriteLockHolder writer(file.toStdString());
        answerNextMessageBox(seen);
        control<QPushButton>("btnPrint")->click();
    }
    QCOMPARE(seen.title, QString("Korvane"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.text, qs(korvane::errorBoxText(korvane::EInOutError(32).what())));
    QVERIFY(seen.text.endsWith('.'));
    QCOMPARE(control<QProgressBar>("pb")->maximum(), 100);
    QCOMPARE(control<QLabel>("lblPage")->text(), QString("0"));
    QVERIFY(window_->isVisible());

    spooler_->stream.clear();
    control<QPushButton>("btnPrint")->click();
    QCOMPARE(spooler_->stream, Header + Standard + "a\n" + Standard);
}

void MainWindowTest::closeDuringJobTakesEffectWhenItEnds() {
    startWith(writeFile("three.txt", "1\n2\n3\n"));
    showWindow();
    control<TJvCalcEdit>("edtPage1")->setValue(0);
    bool visibleAfterClose = false;
    QString pageWhenClosed;
    // Runs at the job's first page end, where it lets waiting events through.
    QTimer::singleShot(0, [&] {
        pageWhenClosed = control<QLabel>("lblPage")->text();
        control<QPushButton>("btnClose")->click();
        visibleAfterClose = window_->isVisible();
    });
    printWithoutConversion();
    QCOMPARE(pageWhenClosed, QString("1"));
    QVERIFY(visibleAfterClose);
    QCOMPARE(spooler_->stream, Header + Standard + "1\n2\n3\n" + Standard);
    QCOMPARE(control<QLabel>("lblPage")->text(), QString("3"));
    QVERIFY(!window_->isVisible());
}

void MainWindowTest::secondPrintDuringJobIsIgnored() {
    startWith(writeFile("three.txt", "1\n2\n3\n"));
    showWindow();
    control<TJvCalcEdit>("edtPage1")->setValue(0);
    QString pageWhenPressed;
    QTimer::singleShot(0, [&] {
        pageWhenPressed = control<QLabel>("lblPage")->text();
        control<QPushButton>("btnPrint")->click();
    });
    printWithoutConversion();
    QCOMPARE(pageWhenPressed, QString("1")); // pressed at the first page end
    QCOMPARE(std::count(log_.begin(), log_.end(), "openPrinter Epson LX-300"), 1);
    QCOMPARE(spooler_->stream, Header + Standard + "1\n2\n3\n" + Standard);
    QVERIFY(window_->isVisible());
}

int main(int argc, char** argv) {
    KorvaneApplication application(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
