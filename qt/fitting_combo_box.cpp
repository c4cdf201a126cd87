#include "qt/fitting_combo_box.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

// The styles draw the label a pixel in from each side of the edit field.
constexpr int LabelInset = 1;

} // namespace

QFont FittingComboBox::textFont() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int room =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() -
        2 * LabelInset;
    QFont narrowed = font();
    const auto fits = [&] { return QFontMetrics(narrowed).horizontalAdvance(option.currentText) <= room; };
    // Narrower letters first, as they keep the text's height; a smaller size where that is not enough.
    for (int stretch = QFont::Unstretched; !fits() && stretch > QFont::ExtraCondensed; --stretch)
        narrowed.setStretch(stretch - 1);
    while (!fits() && narrowed.pointSizeF() > 1)
        narrowed.setPointSizeF(narrowed.pointSizeF() - 0.25);
    return narrowed;
}

void FittingComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.setFont(textFont());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void FittingComboBox::showPopup() {
    QAbstractItemView* list = view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth());
    QComboBox::showPopup();
}
