#include "qt/preview_window.h"

#include "preview/pages_pdf.h"
#include "qt/korvane_application.h"
#include "qt/page_picture.h"
#include "ui/error_text.h"
#include "ui/preview_texts.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace texts = korvane::ui::texts;
using korvane::ui::PreviewNavigation;

PreviewWindow::PreviewWindow(std::vector<korvane::preview::Page> pages, QWidget* owner)
    : QDialog(owner, Qt::Window), pages_(std::move(pages)), navigation_(int(pages_.size())) {
    setObjectName("fmPreview");
    setWindowTitle(texts::PreviewCaption);
    setAttribute(Qt::WA_DeleteOnClose);

    const auto button = [this](const char* name, const char* caption, auto handler) {
        auto* created = new QPushButton(caption, this);
        created->setObjectName(name);
        created->setAutoDefault(false);
        connect(created, &QPushButton::clicked, this, handler);
        return created;
    };
    btnPrevious =
        button("btnPrevious", texts::PreviewPreviousPage, [this] { turn(&PreviewNavigation::previousPage); });
    btnNext = button("btnNext", texts::PreviewNextPage, [this] { turn(&PreviewNavigation::nextPage); });
    btnZoomOut = button("btnZoomOut", texts::PreviewZoomOut, [this] { turn(&PreviewNavigation::zoomOut); });
    btnZoomIn = button("btnZoomIn", texts::PreviewZoomIn, [this] { turn(&PreviewNavigation::zoomIn); });
    btnSave = button("btnSave", texts::PreviewSaveAsPdf, [this] { btnSaveClick(); });
    btnClose = button("btnClose", texts::PreviewClose, [this] { close(); });
    lblPage = new QLabel(this);
    lblPage->setObjectName("lblPage");
    lblZoom = new QLabel(this);
    lblZoom->setObjectName("lblZoom");

    imgPage = new QLabel;
    imgPage->setObjectName("imgPage");
    scrPage = new QScrollArea(this);
    scrPage->setObjectName("scrPage");
    scrPage->setWidget(imgPage);
    scrPage->setAlignment(Qt::AlignCenter);
    scrPage->setBackgroundRole(QPalette::Dark);

    auto* bar = new QHBoxLayout;
    for (QWidget* control :
         std::initializer_list<QWidget*>{btnPrevious, lblPage, btnNext, btnZoomOut, lblZoom, btnZoomIn})
        bar->addWidget(control);
    bar->addStretch();
    bar->addWidget(btnSave);
    bar->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scrPage, 1);

    resize(760, 720);
    showPage();
}

void PreviewWindow::turn(bool (PreviewNavigation::*step)()) {
    if ((navigation_.*step)())
        showPage();
}

void PreviewWindow::showPage() {
    lblPage->setText(QString::fromStdString(navigation_.pageText()));
    lblZoom->setText(QString::number(navigation_.zoomPercent()) + " %");
    btnPrevious->setEnabled(navigation_.canGoBack());
    btnNext->setEnabled(navigation_.canGoForward());
    btnZoomOut->setEnabled(navigation_.canZoomOut());
    btnZoomIn->setEnabled(navigation_.canZoomIn());
    if (pages_.empty()) {
        imgPage->clear();
        imgPage->adjustSize();
        return;
    }
    const double pixelsPerInch = logicalDpiY() * navigation_.zoomPercent() / 100.0;
    imgPage->setPixmap(QPixmap::fromImage(pagePicture(pages_[navigation_.pageIndex()], pixelsPerInch)));
    imgPage->adjustSize();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
        turn(&PreviewNavigation::previousPage);
        break;
    case Qt::Key_PageDown:
        turn(&PreviewNavigation::nextPage);
        break;
    case Qt::Key_Home:
        turn(&PreviewNavigation::firstPage);
        break;
    case Qt::Key_End:
        turn(&PreviewNavigation::lastPage);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        turn(&PreviewNavigation::zoomIn);
        break;
    case Qt::Key_Minus:
        turn(&PreviewNavigation::zoomOut);
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

void PreviewWindow::btnSaveClick() {
    QFileDialog SaveDialog(this);
    SaveDialog.setObjectName("SaveDialog");
    SaveDialog.setNameFilter(texts::PdfFilterName);
    SaveDialog.setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog.setDefaultSuffix(QString(texts::PdfExtension).mid(1));
    if (SaveDialog.exec() != QDialog::Accepted || SaveDialog.selectedFiles().isEmpty())
        return;
    saveAsPdf(SaveDialog.selectedFiles().first());
}

void PreviewWindow::saveAsPdf(const QString& fileName) {
    try {
        korvane::preview::savePagesAsPdf(pages_, QFile::encodeName(fileName).toStdString());
    } catch (...) {
        showErrorBox(korvane::ui::errorBoxText(std::current_exception()));
    }
}
