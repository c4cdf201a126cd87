#include "qt/uMain.h"

#include "preview/stream_pages.h"
#include "qt/fitting_combo_box.h"
#include "qt/jv_calc_edit.h"
#include "qt/jv_link_label.h"
#include "qt/korvane_application.h"
#include "qt/left_caption_check_box.h"
#include "qt/message_box.h"
#include "qt/offset_dialog.h"
#include "qt/preview_window.h"
#include "qt/printer_menu.h"
#include "qt/uAbout.h"
#include "resources/korvane_resources.h"
#include "ui/main_texts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace texts = korvane::ui::texts;
using korvane::ui::MainLayout;

namespace {

std::string localName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

QString fromLocalName(const std::string& fileName) {
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

} // namespace

TfmMain::TfmMain(korvane::Spooler& spooler, HtmlHelp& help, korvane::PrinterPreferencesStore preferences,
                 korvane::ui::MainPresenter::PageSpoolerFactory makePageSpooler, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      help_(help), presenter_(*this, spooler, std::move(preferences), std::move(makePageSpooler)) {
    korvane::initResources();
    setObjectName("fmMain");
    setWindowTitle(texts::MainCaption);
    setWindowIcon(QIcon(korvane::resource_paths::WindowIcon));

    QFont windowFont = font();
    windowFont.setPointSize(8);
    setFont(windowFont);
    scale_ = double(QFontMetrics(windowFont).height()) / DesignLineHeight;
    setFixedSize(korvane::ui::scaled(MainLayout::ClientWidth, scale_),
                 korvane::ui::scaled(MainLayout::ClientHeight, scale_));

    createControls();
    placeControls();
    connectHandlers();

    if (const QScreen* desktop = screen())
        move(desktop->geometry().center() - rect().center());
    cmbPrinters->setFocus();
}

void TfmMain::createControls() {
    const auto label = [this](const char* name, const char* caption) {
        auto* created = new QLabel(caption, this);
        created->setObjectName(name);
        return created;
    };
    const auto calcEdit = [this](const char* name, double value) {
        auto* created = new TJvCalcEdit(this);
        created->setObjectName(name);
        created->setValue(value);
        return created;
    };
    const auto checkBox = [this](const char* name, const char* caption) {
        auto* created = new LeftCaptionCheckBox(caption, this);
        created->setObjectName(name);
        created->setChecked(true);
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
    const auto pushButton = [this](const char* name, const char* caption, const char* picture) {
        auto* created = new QPushButton(QIcon(picture), caption, this);
        created->setObjectName(name);
        created->setIconSize(QSize(16, 16));
        // Outside a dialog only an auto-default button takes Enter while it has the focus.
        created->setAutoDefault(true);
        return created;
    };

    Label3 = label("Label3", texts::Label3);
    cmbPrinters = new QComboBox(this);
    cmbPrinters->setObjectName("cmbPrinters");

    JvLinkLabel2 = new TJvLinkLabel(this);
    JvLinkLabel2->setObjectName("JvLinkLabel2");
    JvLinkLabel2->setCaption(texts::JvLinkLabel2);
    JvLinkLabel2->setFocusPolicy(Qt::NoFocus);

    Label1 = label("Label1", texts::Label1);
    cmbModes = new FittingComboBox(this);
    cmbModes->setObjectName("cmbModes");
    for (const char* mode : texts::PrintModes)
        cmbModes->addItem(mode);
    cmbModes->setCurrentIndex(0);

    Label2 = label("Label2", texts::Label2);
    edtPage1 = calcEdit("edtPage1", texts::InitialPageLines);

    chkFeed = checkBox("chkFeed", texts::chkFeed);
    edtPage2 = calcEdit("edtPage2", texts::InitialManualPageLength);
    edtPage2->setEnabled(false);

    chkAnsiOem = checkBox("chkAnsiOem", texts::chkAnsiOem);

    Label4 = label("Label4", texts::Label4);
    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName("edtFileName");
    edtFileName->setEnabled(false);
    btnFile = pictureButton("btnFile", korvane::resource_paths::OpenFolder);

    pb = new QProgressBar(this);
    pb->setObjectName("pb");
    pb->setRange(0, 100);
    pb->setValue(0);
    pb->setTextVisible(false);
    pb->setFocusPolicy(Qt::NoFocus);

    Label5 = label("Label5", texts::Label5);
    lblPage = label("lblPage", texts::InitialPageCount);
    // Drawn at every page end: filling its own background spares repainting the window behind it.
    lblPage->setAutoFillBackground(true);

    btnHelp = pictureButton("btnHelp", korvane::resource_paths::Help);
    btnHelp->setAutoRaise(true);
    btnPrint = pushButton("btnPrint", texts::btnPrint, korvane::resource_paths::Printer);
    btnClose = pushButton("btnClose", texts::btnClose, korvane::resource_paths::Exit);

    QWidget* const tabOrder[] = {cmbPrinters, cmbModes,    edtPage1, chkFeed, edtPage2,
                                 chkAnsiOem,  edtFileName, btnPrint, btnClose};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TfmMain::placeControls() {
    MainLayout layout = korvane::ui::scaled(MainLayout(), scale_);
    // Labels size themselves to their text, as the stand-in font is wider than the one the layout
    // was drawn with; the controls beside them make room.
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, lblPage}) {
        korvane::ui::Rect& place =
            layout.*std::find_if(MainLayout::Controls.begin(), MainLayout::Controls.end(),
                                 [label](const MainLayout::Control& control) {
                                     return label->objectName() == control.name;
                                 })
                        ->rect;
        place.width = label->sizeHint().width();
        place.height = label->sizeHint().height();
    }
    korvane::ui::keepLabelGaps(layout, korvane::ui::scaled(MainLayout::LabelGap, scale_));
    for (const MainLayout::Control& control : MainLayout::Controls) {
        const korvane::ui::Rect& place = layout.*control.rect;
        findChild<QWidget*>(control.name)->setGeometry(place.left, place.top, place.width, place.height);
    }
}

void TfmMain::connectHandlers() {
    connect(chkFeed, &QCheckBox::clicked, this, &TfmMain::chkFeedClick);
    connect(btnFile, &QToolButton::clicked, this, &TfmMain::btnFileClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfmMain::btnPrintClick);
    connect(btnHelp, &QToolButton::clicked, this, &TfmMain::btnHelpClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmMain::btnCloseClick);
    connect(JvLinkLabel2, &TJvLinkLabel::linkClicked, this, &TfmMain::JvLinkLabel2LinkClick);
    new PrinterMenu(cmbPrinters, presenter_);
}

void TfmMain::FormCreate(const QString& programFile, const QStringList& arguments) {
    std::vector<std::string> names;
    for (const QString& argument : arguments)
        names.push_back(localName(argument));
    presenter_.FormCreate(localName(programFile), names);
}

void TfmMain::PrintFile(const QString& fileName) {
    presenter_.PrintFile(localName(fileName));
}

std::vector<std::string> TfmMain::GetPrinterNames() {
    return presenter_.GetPrinterNames();
}

void TfmMain::chkFeedClick() {
    presenter_.chkFeedClick();
}

void TfmMain::btnFileClick() {
    presenter_.btnFileClick();
}

void TfmMain::btnPrintClick() {
    presenter_.btnPrintClick();
}

void TfmMain::btnHelpClick() {
    presenter_.btnHelpClick();
}

void TfmMain::btnCloseClick() {
    presenter_.btnCloseClick();
}

void TfmMain::JvLinkLabel2LinkClick(int, const QString&, const QString&) {
    presenter_.JvLinkLabel2LinkClick();
}

void TfmMain::closeEvent(QCloseEvent* event) {
    if (!presenter_.requestClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TfmMain::addPrinters(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        cmbPrinters->addItem(QString::fromLocal8Bit(name), QByteArray::fromStdString(name));
}

void TfmMain::selectPrinter(int index) {
    cmbPrinters->setCurrentIndex(index);
}

std::string TfmMain::selectedPrinter() {
    return cmbPrinters->currentIndex() < 0 ? std::string()
                                           : cmbPrinters->currentData().toByteArray().toStdString();
}

int TfmMain::selectedMode() {
    return cmbModes->currentIndex();
}

bool TfmMain::isFeedTicked() {
    return chkFeed->isChecked();
}

bool TfmMain::isAnsiOemTicked() {
    return chkAnsiOem->isChecked();
}

double TfmMain::pageLinesValue() {
    return edtPage1->value();
}

double TfmMain::manualPageLengthValue() {
    return edtPage2->value();
}

void TfmMain::setManualPageLengthEnabled(bool enabled) {
    edtPage2->setEnabled(enabled);
}

std::string TfmMain::fileName() {
    return localName(edtFileName->text());
}

void TfmMain::setFileName(const std::string& name) {
    edtFileName->setText(fromLocalName(name));
}

void TfmMain::showProgress(int position, int maximum) {
    if (pb->maximum() != maximum)
        pb->setRange(0, maximum);
    pb->setValue(position);
}

void TfmMain::showPageCount(const std::string& text) {
    const QString caption = QString::fromStdString(text);
    // Digits share one width, so the label needs a new size only when the count gains a digit.
    const bool resize = caption.size() != lblPage->text().size();
    lblPage->setText(caption);
    if (resize)
        lblPage->adjustSize();
    lblPage->repaint();
}

void TfmMain::processEvents() {
    QCoreApplication::processEvents();
}

void TfmMain::showMessage(const std::string& text) {
    showMessageBox(QMessageBox::NoIcon, text, this);
}

void TfmMain::showErrorBox(const std::string& text) {
    ::showErrorBox(text);
}

std::optional<std::string> TfmMain::runOpenDialog() {
    QFileDialog OpenDialog(this);
    OpenDialog.setObjectName("OpenDialog");
    OpenDialog.setNameFilter(texts::OpenFilterName);
    OpenDialog.setFileMode(QFileDialog::ExistingFile);
    OpenDialog.setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog.setSizeGripEnabled(true);
    if (OpenDialog.exec() != QDialog::Accepted || OpenDialog.selectedFiles().isEmpty())
        return std::nullopt;
    return localName(OpenDialog.selectedFiles().first());
}

void TfmMain::showHelp(const std::string& helpFile) {
    help_.setHelpFile(fromLocalName(helpFile));
    help_.showContents();
}

bool TfmMain::hasBuiltInHelp() {
    // HtmlHelp shows the program's own guide, or nothing when it has none.
    return true;
}

void TfmMain::showAboutBox() {
    TfmAbout::ShowAboutBox(this);
}

void TfmMain::closeWindow() {
    close();
}

bool TfmMain::canShowPreview() {
    return true;
}

void TfmMain::showPreview(const std::string& stream) {
    auto* preview = new PreviewWindow(korvane::preview::pagesOfStream(stream), this);
    preview->show();
}

std::optional<std::pair<double, double>> TfmMain::runOffsetDialog(double x, double y) {
    return OffsetDialog::ask(x, y, this);
}
