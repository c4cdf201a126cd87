#include "qt/jv_link_label.h"

#include "ui/link_markup.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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
    const korvane::ui::LinkMarkup parsed = korvane::ui::parseLinkMarkup(markup_.toUtf8().toStdString());
    lines_.clear();
    for (const auto& line : parsed.lines) {
        QVector<Run>& runs = lines_.emplaceBack();
        for (const auto& run : line)
            runs.append({QString::fromStdString(run.text), run.link, {}});
    }
    links_.clear();
    for (const auto& link : parsed.links)
        links_.append({QString::fromStdString(link.text), QString::fromStdString(link.param)});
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
