#include "app/uMain.h"

#include "about/uAbout.h"
#include "app/korvane_application.h"
#include "printing/input_file.h"
#include "printing/print_job.h"
#include "printing/printer_list.h"
#include "resources/korvane_resources.h"
#include "widgets/jv_calc_edit.h"
#include "widgets/jv_link_label.h"
#include "widgets/left_caption_check_box.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

std::string localName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

bool isExistingFile(const QString& fileName) {
    return korvane::IsExistingFile(localName(fileName));
}

} // namespace

TfmMain::TfmMain(korvane::Spooler& spooler, HtmlHelp& help, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      spooler_(spooler), help_(help) {
    korvane::initResources();
    setObjectName("fmMain");
    setWindowTitle("Korvane - Print Text Files");
    setWindowIcon(QIcon(korvane::resource_paths::WindowIcon));

    QFont windowFont = font();
    windowFont.setPointSize(8);
    setFont(windowFont);
    scale_ = double(QFontMetrics(windowFont).height()) / DesignLineHeight;
    setFixedSize(int(std::lround(ClientWidth * scale_)), int(std::lround(ClientHeight * scale_)));

    createControls();
    connectHandlers();

    if (const QScreen* desktop = screen())
        move(desktop->geometry().center() - rect().center());
    cmbPrinters->setFocus();
}

void TfmMain::setDesignGeometry(QWidget* widget, int left, int top, int width, int height) {
    const auto scaled = [this](int pixels) { return int(std::lround(pixels * scale_)); };
    widget->setGeometry(scaled(left), scaled(top), scaled(width), scaled(height));
}

void TfmMain::createControls() {
    // Labels size themselves to their text from their design position, as the stand-in font is
    // wider than the one the layout was drawn with.
    const auto label = [this](const char* name, const QString& caption, int left, int top, int width) {
        auto* created = new QLabel(caption, this);
        created->setObjectName(name);
        setDesignGeometry(created, left, top, width, DesignLineHeight);
        created->adjustSize();
        return created;
    };
    const auto calcEdit = [this](const char* name, double value) {
        auto* created = new TJvCalcEdit(this);
        created->setObjectName(name);
        created->setValue(value);
        return created;
    };
    const auto pictureButton = [this](const char* name, const char* picture) {
        auto* created = new QToolButton(this);
        created->setObjectName(name);
        created->setIcon(QIcon(picture));
        created->setIconSize(QSize(16, 16));
        created->setFocusPolicy(Qt::NoFocus);
        return created;
    };
    const auto pushButton = [this](const char* name, const QString& caption, const char* picture) {
        auto* created = new QPushButton(QIcon(picture), caption, this);
        created->setObjectName(name);
        created->setIconSize(QSize(16, 16));
        // Outside a dialog only an auto-default button takes Enter while it has the focus.
        created->setAutoDefault(true);
        return created;
    };

    Label3 = label("Label3", "Printer:", 81, 20, 33);
    cmbPrinters = new QComboBox(this);
    cmbPrinters->setObjectName("cmbPrinters");
    setDesignGeometry(cmbPrinters, 144, 16, 225, 21);

    JvLinkLabel2 = new TJvLinkLabel(this);
    JvLinkLabel2->setObjectName("JvLinkLabel2");
    JvLinkLabel2->setCaption("<link>About</link>\r\n");
    setDesignGeometry(JvLinkLabel2, 408, 20, 38, 13);

    Label1 = label("Label1", "Print mode:", 81, 76, 53);
    cmbModes = new QComboBox(this);
    cmbModes->setObjectName("cmbModes");
    cmbModes->addItems({"Standard", "Standard elite", "Condensed", "Condensed elite"});
    cmbModes->setCurrentIndex(0);
    setDesignGeometry(cmbModes, 144, 72, 113, 21);

    Label2 = label("Label2", "Page lines:", 319, 76, 52);
    edtPage1 = calcEdit("edtPage1", 66);
    setDesignGeometry(edtPage1, 389, 72, 57, 21);

    chkFeed = new LeftCaptionCheckBox("Feed page: Avto / Manual", this);
    chkFeed->setObjectName("chkFeed");
    chkFeed->setChecked(true);
    setDesignGeometry(chkFeed, 81, 112, 248, 17);
    edtPage2 = calcEdit("edtPage2", 67);
    edtPage2->setEnabled(false);
    setDesignGeometry(edtPage2, 389, 110, 57, 21);

    chkAnsiOem = new LeftCaptionCheckBox("Coding: OEM - DOS / Ansi - Windows", this);
    chkAnsiOem->setObjectName("chkAnsiOem");
    chkAnsiOem->setChecked(true);
    setDesignGeometry(chkAnsiOem, 81, 147, 249, 17);

    Label4 = label("Label4", "File:", 8, 181, 19);
    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName("edtFileName");
    edtFileName->setEnabled(false);
    setDesignGeometry(edtFileName, 48, 177, 417, 21);
    btnFile = pictureButton("btnFile", korvane::resource_paths::OpenFolder);
    setDesignGeometry(btnFile, 472, 175, 33, 24);

    pb = new QProgressBar(this);
    pb->setObjectName("pb");
    pb->setRange(0, 100);
    pb->setValue(0);
    pb->setTextVisible(false);
    pb->setFocusPolicy(Qt::NoFocus);
    setDesignGeometry(pb, 66, 216, 391, 9);

    Label5 = label("Label5", "Page", 222, 244, 25);
    lblPage = label("lblPage", "0", 278, 244, 6);
    // Drawn at every page end: filling its own background spares repainting the window behind it.
    lblPage->setAutoFillBackground(true);

    btnHelp = pictureButton("btnHelp", korvane::resource_paths::Help);
    btnHelp->setAutoRaise(true);
    setDesignGeometry(btnHelp, 27, 276, 34, 32);
    btnPrint = pushButton("btnPrint", "&Print", korvane::resource_paths::Printer);
    setDesignGeometry(btnPrint, 152, 276, 97, 33);
    btnClose = pushButton("btnClose", "E&xit", korvane::resource_paths::Exit);
    setDesignGeometry(btnClose, 272, 276, 97, 33);

    JvLinkLabel2->setFocusPolicy(Qt::NoFocus);
    QWidget* const tabOrder[] = {cmbPrinters, cmbModes,    edtPage1, chkFeed, edtPage2,
                                 chkAnsiOem,  edtFileName, btnPrint, btnClose};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TfmMain::connectHandlers() {
    // Qt is built without exception support, so no error may unwind through its frames: each
    // handler hands its own errors to the default error box.
    const auto trapped = [](auto handler) {
        return [handler] {
            try {
                handler();
            } catch (...) {
                showErrorBox(std::current_exception());
            }
        };
    };
    connect(chkFeed, &QCheckBox::clicked, this, trapped([this] { chkFeedClick(); }));
    connect(btnFile, &QToolButton::clicked, this, trapped([this] { btnFileClick(); }));
    // Print shows its job's error itself, so that a close asked for during the job follows the box.
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnHelp, &QToolButton::clicked, this, trapped([this] { btnHelpClick(); }));
    connect(btnClose, &QPushButton::clicked, this, trapped([this] { btnCloseClick(); }));
    connect(JvLinkLabel2, &TJvLinkLabel::linkClicked, this,
            [this, trapped](int linkNumber, const QString& linkText, const QString& linkParam) {
                trapped([&] { JvLinkLabel2LinkClick(linkNumber, linkText, linkParam); })();
            });
}

void TfmMain::FormCreate(const QString& programFile, const QStringList& arguments) {
    const QString helpFile = HtmlHelp::helpFileFor(programFile);
    help_.setHelpFile(isExistingFile(helpFile) ? helpFile : QString());

    // The window opens with whatever was done up to an error here; such errors are not shown.
    try {
        if (!arguments.isEmpty() && isExistingFile(arguments.first()))
            edtFileName->setText(arguments.first());
        for (const std::string& name : GetPrinterNames())
            cmbPrinters->addItem(QString::fromLocal8Bit(name), QByteArray::fromStdString(name));
        if (cmbPrinters->count() > 0)
            cmbPrinters->setCurrentIndex(0);
    } catch (...) {
    }
}

std::vector<std::string> TfmMain::GetPrinterNames() {
    return korvane::GetPrinterNames(spooler_);
}

void TfmMain::PrintFile(const QString& fileName) {
    korvane::PrintFile(localName(fileName), *this, *this, spooler_);
}

void TfmMain::chkFeedClick() {
    edtPage2->setEnabled(!chkFeed->isChecked());
}

void TfmMain::btnFileClick() {
    QFileDialog OpenDialog(this);
    OpenDialog.setObjectName("OpenDialog");
    OpenDialog.setNameFilter("Text Files (*.txt)");
    OpenDialog.setFileMode(QFileDialog::ExistingFile);
    OpenDialog.setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog.setSizeGripEnabled(true);
    if (OpenDialog.exec() != QDialog::Accepted || OpenDialog.selectedFiles().isEmpty())
        return;
    const QString chosen = OpenDialog.selectedFiles().first();
    if (isExistingFile(chosen))
        edtFileName->setText(chosen);
}

void TfmMain::btnPrintClick() {
    // A Print pressed at a page end of a running job would interleave two jobs on one bar.
    if (jobRunning_)
        return;
    jobRunning_ = true;
    std::exception_ptr failure;
    try {
        PrintFile(edtFileName->text());
    } catch (...) {
        failure = std::current_exception();
    }
    jobRunning_ = false;
    showProgress();
    if (failure)
        showErrorBox(failure);
    if (closeRequested_)
        close();
}

void TfmMain::btnHelpClick() {
    help_.showContents();
}

void TfmMain::btnCloseClick() {
    close();
}

void TfmMain::JvLinkLabel2LinkClick(int, const QString&, const QString&) {
    TfmAbout::ShowAboutBox(this);
}

void TfmMain::closeEvent(QCloseEvent* event) {
    if (jobRunning_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

std::string TfmMain::printerName() {
    return cmbPrinters->currentIndex() < 0 ? std::string()
                                           : cmbPrinters->currentData().toByteArray().toStdString();
}

int TfmMain::printMode() {
    return cmbModes->currentIndex();
}

bool TfmMain::convertToOem() {
    return chkAnsiOem->isChecked();
}

double TfmMain::pageLines() {
    return edtPage1->value();
}

bool TfmMain::automaticFeed() {
    return chkFeed->isChecked();
}

double TfmMain::manualPageLength() {
    return edtPage2->value();
}

void TfmMain::setProgressMaximum(std::uint64_t maximum) {
    progressMaximum_ = maximum;
    progressPosition_ = std::min(progressPosition_, progressMaximum_);
    // A 0..0 range would show a busy bar; an empty file shows an empty one.
    pb->setRange(0, int(std::clamp<std::uint64_t>(progressMaximum_, 1, INT_MAX)));
    showProgress();
}

void TfmMain::setProgressPosition(std::uint64_t position) {
    // A position beyond the maximum shows as a full bar.
    progressPosition_ = std::min(position, progressMaximum_);
    // Redrawing the bar after every line would cost more than printing the line: it follows in
    // steps of a thousandth, finer than its pixels, and exactly when the job is over.
    if (progressPosition_ < shownPosition_ || progressPosition_ - shownPosition_ >= progressMaximum_ / 1000 ||
        progressPosition_ == progressMaximum_)
        showProgress();
}

std::uint64_t TfmMain::progressPosition() {
    return progressPosition_;
}

void TfmMain::showProgress() {
    const double fraction =
        progressMaximum_ == 0 ? 0.0 : double(progressPosition_) / double(progressMaximum_);
    pb->setValue(int(std::lround(fraction * pb->maximum())));
    shownPosition_ = progressPosition_;
}

void TfmMain::showPageCount(std::int64_t pages) {
    const QString text = QString::number(pages);
    // Digits share one width, so the label needs a new size only when the count gains a digit.
    const bool resize = text.size() != lblPage->text().size();
    lblPage->setText(text);
    if (resize) {
        lblPage->adjustSize();
    }
    lblPage->repaint();
}

void TfmMain::processEvents() {
    QCoreApplication::processEvents();
}

void TfmMain::showMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, KorvaneApplication::Title, QString::fromLocal8Bit(text),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
