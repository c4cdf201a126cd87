#include "qt/help_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must not be used inside a namespace. The guide lives in a static library, whose
// registration the linker may drop unless something calls into it.
static void initGuideResources() {
    Q_INIT_RESOURCE(korvane_guide);
}

namespace korvane::help {
namespace {

constexpr int PageRole = Qt::UserRole;

QList<SitemapEntry> readSitemap(const QUrl& url) {
    QFile file(url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path() : url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseSitemap(QString::fromLatin1(file.readAll()));
}

bool insideGuide(const QUrl& url) {
    return url.scheme() == QLatin1String("qrc") || url.isLocalFile();
}

QUrl withoutFragment(QUrl url) {
    url.setFragment(QString());
    return url;
}

// The program's one guide window, while it is open.
QPointer<HelpWindow>& guideWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

QToolButton* navigationButton(const QString& name, const QString& text, QStyle::StandardPixmap icon,
                              QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

const QUrl HelpWindow::GuideStart(QStringLiteral("qrc:/guide/index.html"));

HelpWindow::HelpWindow(const QUrl& folder, ExternalOpener openExternal, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder),
      openExternal_(openExternal ? std::move(openExternal)
                                 : [](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    initGuideResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QString::fromLatin1(Title));
    // A window of its own: it neither keeps the program running nor closes with the main window.
    setAttribute(Qt::WA_QuitOnClose, false);

    back_ = navigationButton(QStringLiteral("back"), tr("Back"), QStyle::SP_ArrowBack, this);
    forward_ = navigationButton(QStringLiteral("forward"), tr("Forward"), QStyle::SP_ArrowForward, this);
    auto* home = navigationButton(QStringLiteral("home"), tr("Contents"), QStyle::SP_DirHomeIcon, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(home);
    buttons->addStretch();

    auto* tabs = new QTabWidget;
    contents_ = new QTreeWidget;
    contents_->setObjectName(QStringLiteral("contents"));
    contents_->setHeaderHidden(true);
    index_ = new QListWidget;
    index_->setObjectName(QStringLiteral("index"));
    tabs->addTab(contents_, tr("Contents"));
    tabs->addTab(index_, tr("Index"));

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("page"));
    // Links are followed here, so that those leaving the guide go to the desktop instead.
    browser_->setOpenLinks(false);

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 580});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);
    resize(800, 600);

    fillContents(nullptr, readSitemap(folder_.resolved(QUrl(QStringLiteral("korvane.hhc")))));
    contents_->expandAll();
    // A flat contents needs no room for branches.
    const auto nested = [this] {
        for (int i = 0; i < contents_->topLevelItemCount(); ++i)
            if (contents_->topLevelItem(i)->childCount() > 0)
                return true;
        return false;
    };
    contents_->setRootIsDecorated(nested());
    fillIndex();

    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this,
            [this] { showPage(folder_.resolved(QUrl(QStringLiteral("index.html")))); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::selectInContents);
    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, PageRole).toUrl()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, PageRole).toUrl()); });
    connect(index_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPage(item->data(PageRole).toUrl()); });
    connect(index_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPage(item->data(PageRole).toUrl()); });

    showPage(folder_.resolved(QUrl(QStringLiteral("index.html"))));
}

void HelpWindow::showPage(const QUrl& page) {
    if (page.isValid() && page != browser_->source())
        browser_->setSource(page);
}

QUrl HelpWindow::currentPage() const {
    return browser_->source();
}

void HelpWindow::followLink(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    if (insideGuide(target))
        showPage(target);
    else
        openExternal_(target);
}

void HelpWindow::fillContents(QTreeWidgetItem* parent, const QList<SitemapEntry>& entries) {
    for (const SitemapEntry& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
        item->setText(0, entry.name);
        item->setData(0, PageRole, folder_.resolved(QUrl(entry.local)));
        fillContents(item, entry.children);
    }
}

void HelpWindow::fillIndex() {
    for (const SitemapEntry& entry : readSitemap(folder_.resolved(QUrl(QStringLiteral("korvane.hhk"))))) {
        auto* item = new QListWidgetItem(entry.name, index_);
        item->setData(PageRole, folder_.resolved(QUrl(entry.local)));
    }
}

void HelpWindow::selectInContents(const QUrl& page) {
    const QUrl shown = withoutFragment(page);
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        if (withoutFragment((*it)->data(0, PageRole).toUrl()) == shown) {
            contents_->setCurrentItem(*it);
            return;
        }
    }
}

HelpWindow* HelpWindow::showGuide(const QUrl& page) {
    QPointer<HelpWindow>& window = guideWindow();
    if (!window) {
        // The folder of the first page: the guide's other files are beside it.
        window = new HelpWindow(page.resolved(QUrl(QStringLiteral("."))));
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void HelpWindow::closeGuide() {
    delete guideWindow();
}

} // namespace korvane::help
