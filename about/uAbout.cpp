#include "about/uAbout.h"

#include "about/about_config.h"
#include "about/logo_picture.h"
#include "resources/korvane_resources.h"
#include "widgets/jv_link_label.h"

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

// The layout is designed for a font whose line is 13 pixels high; it grows with the font.
constexpr double DesignLineHeight = 13.0;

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

void TfmAbout::openWithDesktop(const QString& linkText) {
    QDesktopServices::openUrl(QUrl(linkText));
}

TfmAbout::TfmAbout(QWidget* owner, LinkOpener opener) : QDialog(owner), opener_(std::move(opener)) {
    korvane::initResources();
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("About Korvane"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(boxFont());
    scale_ = QFontMetrics(font()).height() / DesignLineHeight;
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);

    Panel1 = makePanel("Panel1", {0, 0, 480, 192});
    Panel2 = makePanel("Panel2", {0, 192, 480, 76});

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QSize logoSize(scaled(150), scaled(50));
    Image1->setPixmap(
        korvane::transparentPicture(korvane::resource_paths::Logo, logoSize, devicePixelRatioF()));
    Image1->setGeometry(QRect({scaled(17), scaled(12)}, logoSize));

    Label2 = new QLabel(QStringLiteral("Korvane"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(titleFont());
    Label2->move(scaled(388), scaled(8));
    Label2->adjustSize();

    // Right-aligned: keeps its right edge whatever the width of its text.
    Label3 = new QLabel(QStringLiteral("Version %1").arg(korvane::about_config::Version), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label3->adjustSize();
    Label3->move(scaled(458) - Label3->width(), scaled(34));

    JvLinkLabel2 = makeLinkLabel("JvLinkLabel2", QStringLiteral("For Update Product look at our website: "),
                                 korvane::about_config::Website, {16, 87, 217, 26});
    JvLinkLabel3 = makeLinkLabel("JvLinkLabel3", QStringLiteral("For Technical Support on contact: "),
                                 korvane::about_config::Support, {15, 120, 218, 26});
    JvLinkLabel4 = makeLinkLabel("JvLinkLabel4", QStringLiteral("Thanks developers JVCL 3.1: "),
                                 korvane::about_config::Components, {15, 154, 218, 26});
    connect(JvLinkLabel2, &TJvLinkLabel::linkClicked, this, &TfmAbout::JvLinkLabel2LinkClick);
    connect(JvLinkLabel3, &TJvLinkLabel::linkClicked, this, &TfmAbout::JvLinkLabel3LinkClick);
    connect(JvLinkLabel4, &TJvLinkLabel::linkClicked, this, &TfmAbout::JvLinkLabel4LinkClick);

    btnClose = new QPushButton(QStringLiteral("OK"), Panel2);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(scaled(382), scaled(24), scaled(80), scaled(25));
    connect(btnClose, &QPushButton::clicked, this, &TfmAbout::btnCloseClick);
    btnClose->setFocus();

    // Fixed size, centred on the desktop.
    QRect client(0, 0, scaled(480), scaled(268));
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
    return qRound(designPixels * scale_);
}

QFrame* TfmAbout::makePanel(const char* name, const QRect& designGeometry) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(scaled(designGeometry.x()), scaled(designGeometry.y()), scaled(designGeometry.width()),
                       scaled(designGeometry.height()));
    return panel;
}

TJvLinkLabel* TfmAbout::makeLinkLabel(const char* name, const QString& prompt, const QString& link,
                                      const QRect& designGeometry) {
    auto* label = new TJvLinkLabel(Panel1);
    label->setObjectName(QLatin1String(name));
    label->setCaption(prompt + QStringLiteral("\r\n<link>") + link + QStringLiteral("</link>\r\n"));
    // Grows past its designed size rather than cut off a prompt or an address in a wider font.
    const QSize hint = label->sizeHint();
    label->setGeometry(scaled(designGeometry.x()), scaled(designGeometry.y()),
                       std::max(scaled(designGeometry.width()), hint.width()),
                       std::max(scaled(designGeometry.height()), hint.height()));
    return label;
}

void TfmAbout::btnCloseClick() {
    accept();
}

void TfmAbout::JvLinkLabel2LinkClick(int, const QString& linkText, const QString&) {
    opener_(linkText);
}

void TfmAbout::JvLinkLabel3LinkClick(int, const QString& linkText, const QString&) {
    opener_(linkText);
}

void TfmAbout::JvLinkLabel4LinkClick(int, const QString& linkText, const QString&) {
    opener_(linkText);
}

void TfmAbout::keyPressEvent(QKeyEvent* event) {
    // The box has no cancel button, so Esc closes nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
