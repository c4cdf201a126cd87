#include "qt/left_caption_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

LeftCaptionCheckBox::LeftCaptionCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent) {}

QRect LeftCaptionCheckBox::indicatorRect(const QStyleOptionButton& option) const {
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    return QRect(option.rect.right() - width + 1, option.rect.top() + (option.rect.height() - height) / 2,
                 width, height);
}

void LeftCaptionCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOptionButton indicator = option;
    indicator.rect = indicatorRect(option);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    QStyleOptionButton label = option;
    label.rect =
        QRect(option.rect.left(), option.rect.top(), indicator.rect.left() - spacing, option.rect.height());
    painter.drawItemText(label.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, option.palette,
                         isEnabled(), option.text, QPalette::WindowText);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->itemTextRect(option.fontMetrics, label.rect, Qt::AlignLeft | Qt::AlignVCenter,
                                           isEnabled(), option.text);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool LeftCaptionCheckBox::hitButton(const QPoint& position) const {
    return rect().contains(position);
}
