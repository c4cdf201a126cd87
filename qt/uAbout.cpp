#include "qt/uAbout.h"

#include "qt/logo_picture.h"
#include "resources/korvane_resources.h"
#include "ui/about_texts.h"
#include "qt/jv_link_label.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QUrl>
#include <algorithm>

namespace {

namespace texts = korvane::ui::about_texts;
using korvane::ui::AboutLayout;

// The layout is designed for a font whose line is 13 pixels high; it grows with the font.
constexpr double DesignLineHeight = korvane::ui::MainLayout::DesignLineHeight;

// The application's default font at 8 points, as in the main window.
QFont boxFont() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

QFont titleFont() {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

} // namespace

bool TfmAbout::openWithDesktop(const std::string& linkText) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(linkText)));
}

TfmAbout::TfmAbout(QWidget* owner, korvane::ui::LinkOpener opener)
    : QDialog(owner), opener_(std::move(opener)) {
    korvane::initResources();
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(texts::Caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(boxFont());
    scale_ = QFontMetrics(font()).height() / DesignLineHeight;
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);

    Panel1 = makePanel("Panel1", AboutLayout::Panel1);
    Panel2 = makePanel("Panel2", AboutLayout::Panel2);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QRect logo = scaled(AboutLayout::Image1);
    Image1->setPixmap(
        korvane::transparentPicture(korvane::resource_paths::Logo, logo.size(), devicePixelRatioF()));
    Image1->setGeometry(logo);

    Label2 = new QLabel(texts::Product, Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(titleFont());
    Label2->move(scaled(AboutLayout::Label2).topLeft());
    Label2->adjustSize();

    Label3 =
        makeRightAlignedLabel("Label3", texts::VersionLine, AboutLayout::Label3Right, AboutLayout::Label3Top);
    Label5 =
        makeRightAlignedLabel("Label5", texts::RightsLine, AboutLayout::Label5Right, AboutLayout::Label5Top);

    Label4 = new QLabel(QString::fromUtf8(texts::LegalNotice), Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont small = font();
    small.setPointSize(AboutLayout::LegalNoticePointSize);
    Label4->setFont(small);
    Label4->move(scaled(AboutLayout::LegalNotice).topLeft());
    Label4->adjustSize();

    JvLinkLabel2 = makeLinkLabel(korvane::ui::AboutLinks[0]);
    JvLinkLabel3 = makeLinkLabel(korvane::ui::AboutLinks[1]);
    JvLinkLabel4 = makeLinkLabel(korvane::ui::AboutLinks[2]);
    connect(JvLinkLabel2, &TJvLinkLabel::linkClicked, this, &TfmAbout::JvLinkLabel2LinkClick);
    connect(JvLinkLabel3, &TJvLinkLabel::linkClicked, this, &TfmAbout::JvLinkLabel3LinkClick);
    connect(JvLinkLabel4, &TJvLinkLabel::linkClicked, this, &TfmAbout::JvLinkLabel4LinkClick);

    btnClose = new QPushButton(texts::Ok, Panel2);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(scaled(AboutLayout::btnClose));
    connect(btnClose, &QPushButton::clicked, this, &TfmAbout::btnCloseClick);
    btnClose->setFocus();

    // Fixed size, centred on the desktop.
    QRect client(0, 0, scaled(AboutLayout::ClientWidth), scaled(AboutLayout::ClientHeight));
    setFixedSize(client.size());
    client.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    setGeometry(client);
}

void TfmAbout::ShowAboutBox(QWidget* owner) {
    // The owner destroys the box if it goes first; the guard must then not delete it again.
    QPointer<TfmAbout> box = new TfmAbout(owner);
    const auto destroyBox = qScopeGuard([&box] { delete box.data(); });
    // A modal loop of our own rather than QDialog::exec: an error unwinding through exec leaves the
    // dialog holding its ended loop, and destroying the box then crashes.
    QEventLoop loop;
    connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    loop.exec(QEventLoop::DialogExec);
}

int TfmAbout::scaled(int designPixels) const {
    return korvane::ui::scaled(designPixels, scale_);
}

QRect TfmAbout::scaled(const korvane::ui::Rect& design) const {
    const korvane::ui::Rect rect = korvane::ui::scaled(design, scale_);
    return {rect.left, rect.top, rect.width, rect.height};
}

QFrame* TfmAbout::makePanel(const char* name, const korvane::ui::Rect& design) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(scaled(design));
    return panel;
}

QLabel* TfmAbout::makeRightAlignedLabel(const char* name, const char* text, int right, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), Panel1);
    label->setObjectName(QLatin1String(name));
    // Keeps its right edge whatever the width of its text.
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->adjustSize();
    label->move(scaled(right) - label->width(), scaled(top));
    return label;
}

TJvLinkLabel* TfmAbout::makeLinkLabel(const korvane::ui::AboutLink& link) {
    auto* label = new TJvLinkLabel(Panel1);
    label->setObjectName(QLatin1String(link.name));
    label->setCaption(QString::fromStdString(korvane::ui::linkCaption(link)));
    // Grows past its designed size rather than cut off a prompt or an address in a wider font.
    const QSize hint = label->sizeHint();
    const QRect design = scaled(link.rect);
    label->setGeometry(design.x(), design.y(), std::max(design.width(), hint.width()),
                       std::max(design.height(), hint.height()));
    return label;
}

void TfmAbout::btnCloseClick() {
    accept();
}

void TfmAbout::linkClicked(const QString& linkText) {
    korvane::ui::AboutLinkClick(opener_, linkText.toStdString());
}

void TfmAbout::JvLinkLabel2LinkClick(int, const QString& linkText, const QString&) {
    linkClicked(linkText);
}

void TfmAbout::JvLinkLabel3LinkClick(int, const QString& linkText, const QString&) {
    linkClicked(linkText);
}

void TfmAbout::JvLinkLabel4LinkClick(int, const QString& linkText, const QString&) {
    linkClicked(linkText);
}

void TfmAbout::keyPressEvent(QKeyEvent* event) {
    // The box has no cancel button, so Esc closes nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
