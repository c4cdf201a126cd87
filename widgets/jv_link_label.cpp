#include "widgets/jv_link_label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QRegularExpression& linkPattern() {
    static const QRegularExpression pattern(R"(<link(?:=\"?([^\">]*)\"?)?>(.*?)</link>)",
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

const QRegularExpression& lineBreak() {
    static const QRegularExpression pattern("\r\n|\r|\n");
    return pattern;
}

} // namespace

TJvLinkLabel::TJvLinkLabel(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    parse();
}

void TJvLinkLabel::setCaption(const QString& markup) {
    markup_ = markup;
    pressedLink_ = -1;
    parse();
    updateGeometry();
    update();
}

QString TJvLinkLabel::caption() const {
    return markup_;
}

void TJvLinkLabel::parse() {
    lines_ = QVector<QVector<Run>>(1);
    links_.clear();
    const auto addText = [this](const QString& text, int link) {
        const QStringList parts = text.split(lineBreak());
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                lines_.emplaceBack();
            if (!parts[i].isEmpty())
                lines_.back().append({parts[i], link, {}});
        }
    };
    qsizetype plainStart = 0;
    for (auto it = linkPattern().globalMatch(markup_); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        addText(markup_.mid(plainStart, match.capturedStart() - plainStart), -1);
        links_.append({match.captured(2), match.captured(1)});
        addText(match.captured(2), int(links_.size() - 1));
        plainStart = match.capturedEnd();
    }
    addText(markup_.mid(plainStart), -1);
    // A closing line break ends the last line rather than starting an empty one.
    if (lines_.size() > 1 && lines_.back().isEmpty())
        lines_.removeLast();
    layoutRuns();
}

QFont TJvLinkLabel::linkFont() const {
    QFont underlined = font();
    underlined.setUnderline(true);
    return underlined;
}

void TJvLinkLabel::layoutRuns() {
    const QFontMetrics plainMetrics(font());
    const QFontMetrics linkMetrics(linkFont());
    const int lineHeight = plainMetrics.height();
    for (qsizetype line = 0; line < lines_.size(); ++line) {
        int x = 0;
        for (Run& run : lines_[line]) {
            const QFontMetrics& metrics = run.link < 0 ? plainMetrics : linkMetrics;
            const int width = metrics.horizontalAdvance(run.text);
            run.rect = QRect(x, int(line) * lineHeight, width, lineHeight);
            x += width;
        }
    }
}

QSize TJvLinkLabel::sizeHint() const {
    int width = 0;
    for (const auto& line : lines_)
        if (!line.isEmpty())
            width = std::max(width, line.back().rect.right() + 1);
    return {width, int(lines_.size()) * fontMetrics().height()};
}

int TJvLinkLabel::linkAt(const QPoint& position) const {
    for (const auto& line : lines_)
        for (const Run& run : line)
            if (run.link >= 0 && run.rect.contains(position))
                return run.link;
    return -1;
}

void TJvLinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont underlined = linkFont();
    const int ascent = fontMetrics().ascent();
    for (const auto& line : lines_) {
        for (const Run& run : line) {
            if (run.link < 0) {
                painter.setFont(font());
                painter.setPen(palette().color(QPalette::WindowText));
            } else {
                painter.setFont(underlined);
                painter.setPen(run.link == pressedLink_ ? Qt::red : Qt::blue);
            }
            painter.drawText(run.rect.left(), run.rect.top() + ascent, run.text);
        }
    }
}

void TJvLinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressedLink_ = linkAt(event->position().toPoint());
    update();
}

void TJvLinkLabel::mouseMoveEvent(QMouseEvent* event) {
    if (linkAt(event->position().toPoint()) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TJvLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const int pressed = pressedLink_;
    pressedLink_ = -1;
    update();
    if (pressed >= 0 && linkAt(event->position().toPoint()) == pressed)
        emit linkClicked(pressed, links_[pressed].text, links_[pressed].param);
}

void TJvLinkLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        layoutRuns();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
