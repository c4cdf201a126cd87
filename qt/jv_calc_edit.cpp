#include "qt/jv_calc_edit.h"

#include "qt/calculator_popup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>

namespace {

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace

TJvCalcEdit::TJvCalcEdit(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    button_->setObjectName("calculatorButton");
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    placeButton();
    connect(button_, &QToolButton::clicked, this, &TJvCalcEdit::showCalculator);
    // Typed characters are checked before they go in; this catches pastes and drops.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& newText) {
        if (!korvane::ui::acceptsText(utf8(newText), numberFormat()))
            refuseEdit();
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& newText) {
        valueIsRead_ = false;
        if (korvane::ui::acceptsText(utf8(newText), numberFormat()))
            acceptedText_ = newText;
    });
    applyDisabledLook();
    showValue();
}

korvane::ui::NumberFormat TJvCalcEdit::numberFormat() const {
    return {utf8(locale().decimalPoint()), utf8(locale().groupSeparator())};
}

double TJvCalcEdit::value() const {
    // A print job asks once per line, and the text changes rarely: a reading holds until it does.
    if (!valueIsRead_) {
        value_ = korvane::ui::numberValue(utf8(text()), numberFormat());
        valueIsRead_ = true;
    }
    return value_;
}

void TJvCalcEdit::setValue(double value) {
    value_ = value;
    valueIsRead_ = false;
    showValue();
}

int TJvCalcEdit::buttonWidth() const {
    return qRound(DesignButtonWidth * double(fontMetrics().height()) / DesignLineHeight);
}

QRect TJvCalcEdit::contentsArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

void TJvCalcEdit::placeButton() {
    // The button covers the frame at the right edge; the text may run up to the button.
    const int underButton = width() - (contentsArea().right() + 1) + TextSideRoom;
    setTextMargins(0, 0, std::max(0, buttonWidth() - underButton), 0);
    button_->setGeometry(width() - buttonWidth(), 0, buttonWidth(), height());
}

bool TJvCalcEdit::fits(const QString& text) const {
    const QRect textArea = contentsArea().marginsRemoved(textMargins());
    return fontMetrics().horizontalAdvance(text) <= textArea.width() - 2 * TextSideRoom;
}

void TJvCalcEdit::showValue() {
    const korvane::ui::NumberFormat format = numberFormat();
    if (hasFocus()) {
        setText(QString::fromUtf8(korvane::ui::editText(value_, format)));
        return;
    }
    const std::string shown = korvane::ui::displayText(
        value_, format, [this](std::string_view candidate) { return fits(QString::fromUtf8(candidate)); },
        "\u2026");
    setText(QString::fromUtf8(shown));
    setCursorPosition(0);
    // Cut short, the value stays as the text would have given it.
    if (!korvane::ui::readsAsNumber(shown, format)) {
        value_ = korvane::ui::numberValue(korvane::ui::editText(value_, format), format);
        valueIsRead_ = true;
    }
}

void TJvCalcEdit::refuseEdit() {
    setText(acceptedText_);
    selectAll();
    refuse();
}

void TJvCalcEdit::refuse() {
    QApplication::beep();
    emit inputRefused();
}

void TJvCalcEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        showValue();
        selectAll();
        return;
    }
    if (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)
        return showCalculator();

    const QString typed = event->text();
    const bool printable = typed.size() >= 1 && typed[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!printable || isReadOnly())
        return QLineEdit::keyPressEvent(event);

    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const std::optional<std::string> entered = korvane::ui::acceptTyped(
        utf8(text().left(start)), utf8(typed), utf8(text().mid(end)), numberFormat());
    if (!entered)
        return refuse();
    insert(QString::fromUtf8(*entered));
}

void TJvCalcEdit::focusInEvent(QFocusEvent* event) {
    value();
    showValue();
    QLineEdit::focusInEvent(event);
}

void TJvCalcEdit::focusOutEvent(QFocusEvent* event) {
    value();
    QLineEdit::focusOutEvent(event);
    showValue();
}

void TJvCalcEdit::showCalculator() {
    CalculatorPopup calculator(value(), this);
    calculator.move(mapToGlobal(QPoint(0, height())));
    if (calculator.exec() == QDialog::Accepted)
        setValue(calculator.result());
}

void TJvCalcEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButton();
    // What fits has changed; the value is taken from the text first, which may have been set directly.
    if (!hasFocus()) {
        value();
        showValue();
    }
}

void TJvCalcEdit::applyDisabledLook() {
    QPalette look = palette();
    look.setColor(QPalette::Disabled, QPalette::Base, look.color(QPalette::Active, QPalette::Window));
    look.setColor(QPalette::Disabled, QPalette::Text, look.color(QPalette::Disabled, QPalette::WindowText));
    setPalette(look);
}

void TJvCalcEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        valueIsRead_ = false;
        showValue();
    }
    if (event->type() == QEvent::FontChange)
        placeButton();
    QLineEdit::changeEvent(event);
}
