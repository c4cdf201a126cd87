#pragma once

#include <QList>
#include <QString>

namespace korvane::help {

// One entry of an HTML Help contents (.hhc) or index (.hhk) file: its title, the page it shows
// (relative to the guide, possibly with a #fragment), and the entries nested under it.
struct SitemapEntry {
    QString name;
    QString local;
    QList<SitemapEntry> children;
};

// Reads the entries of a contents or index file, in their order and nesting. Anything that is not
// an entry or a list is skipped, so a file of another HTML Help tool reads as well.
QList<SitemapEntry> parseSitemap(const QString& html);

} // namespace korvane::help
