#pragma once

#include "qt/guide_sitemap.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class QListWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvane::help {

// The user's guide in a window of its own: the contents and the keyword index beside the pages,
// back and forward, links between pages followed inside, other links handed to the desktop.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr char Title[] = "Korvane User's Guide";
    // The guide as the program's resources hold it.
    static const QUrl GuideStart;

    // Opens a link that leaves the guide (a web or mail address).
    using ExternalOpener = std::function<void(const QUrl&)>;

    // folder: where the guide's pages, korvane.hhc and korvane.hhk are.
    explicit HelpWindow(const QUrl& folder, ExternalOpener openExternal = {}, QWidget* parent = nullptr);

    void showPage(const QUrl& page);
    QUrl currentPage() const;

    // The program's one guide window: made on first use, raised on later ones.
    static HelpWindow* showGuide(const QUrl& page = GuideStart);
    // Closes the guide window, if there is one; called before the application ends.
    static void closeGuide();

private:
    void followLink(const QUrl& link);
    void fillContents(QTreeWidgetItem* parent, const QList<SitemapEntry>& entries);
    void fillIndex();
    void selectInContents(const QUrl& page);

    QUrl folder_;
    ExternalOpener openExternal_;
    QTreeWidget* contents_ = nullptr;
    QListWidget* index_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
};

} // namespace korvane::help
