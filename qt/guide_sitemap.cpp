#include "qt/guide_sitemap.h"

#include <QRegularExpression>

namespace korvane::help {
namespace {

QString paramValue(const QString& object, const QString& name) {
    static const QRegularExpression param(
        QStringLiteral(R"re(<param\s+name\s*=\s*"([^"]*)"\s+value\s*=\s*"([^"]*)"\s*/?>)re"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto match = param.globalMatch(object); match.hasNext();) {
        const auto found = match.next();
        if (found.captured(1).compare(name, Qt::CaseInsensitive) == 0)
            return found.captured(2);
    }
    return {};
}

} // namespace

QList<SitemapEntry> parseSitemap(const QString& html) {
    static const QRegularExpression token(
        QStringLiteral(R"re(<ul\b[^>]*>|</ul\s*>|<object\b[^>]*>.*?</object\s*>)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QList<SitemapEntry> top;
    // The list each open <ul> fills, innermost last: the outermost fills the top level, a nested one
    // the children of the entry just before it.
    QList<QList<SitemapEntry>*> open;
    for (auto match = token.globalMatch(html); match.hasNext();) {
        const QString text = match.next().captured(0);
        QList<SitemapEntry>* current = open.isEmpty() ? &top : open.last();
        if (text.startsWith(QLatin1String("</"))) {
            if (!open.isEmpty())
                open.removeLast();
        } else if (text.startsWith(QLatin1String("<ul"), Qt::CaseInsensitive)) {
            open.append(open.isEmpty() || current->isEmpty() ? current : &current->last().children);
        } else {
            current->append(
                {paramValue(text, QStringLiteral("Name")), paramValue(text, QStringLiteral("Local")), {}});
        }
    }
    return top;
}

} // namespace korvane::help
