#include "widgets/jv_calc_edit.h"

#include "widgets/calculator_popup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QToolButton>
#include <cmath>

TJvCalcEdit::TJvCalcEdit(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    button_->setObjectName("calculatorButton");
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    setTextMargins(0, 0, ButtonWidth, 0);
    connect(button_, &QToolButton::clicked, this, &TJvCalcEdit::showCalculator);
    // Typed characters are checked before they go in; this catches pastes and drops.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& newText) {
        if (!readsAsNumber(newText, -1))
            refuseEdit();
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& newText) {
        valueIsRead_ = false;
        if (readsAsNumber(newText, -1))
            acceptedText_ = newText;
    });
    applyDisabledLook();
    showValue();
}

QString TJvCalcEdit::plainText(const QString& text) const {
    QString plain = text;
    return plain.remove(locale().groupSeparator());
}

bool TJvCalcEdit::readsAsNumber(const QString& text, int maxDecimals) const {
    const QString decimals = maxDecimals < 0 ? "*" : QStringLiteral("{0,%1}").arg(maxDecimals);
    const QRegularExpression number(QStringLiteral("^[+%1]?\\d*(%2\\d%3)?$")
                                        .arg(QRegularExpression::escape(locale().negativeSign()),
                                             QRegularExpression::escape(locale().decimalPoint()), decimals));
    return number.match(plainText(text)).hasMatch();
}

double TJvCalcEdit::value() const {
    // A print job asks once per line, and the text changes rarely: a reading holds until it does.
    if (valueIsRead_)
        return value_;
    bool ok = false;
    const double read = locale().toDouble(plainText(text()), &ok);
    value_ = ok ? read : 0;
    valueIsRead_ = true;
    return value_;
}

void TJvCalcEdit::setValue(double value) {
    value_ = value;
    valueIsRead_ = false;
    showValue();
}

QString TJvCalcEdit::formatValue(double value, bool withSeparators) const {
    const double scale = std::pow(10.0, DecimalPlaces);
    const double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        return withSeparators ? "0" : "";
    QLocale format = locale();
    format.setNumberOptions(withSeparators ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = format.toString(rounded, 'f', DecimalPlaces);
    const QString point = format.decimalPoint();
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith(point))
        text.chop(point.size());
    return text;
}

void TJvCalcEdit::showValue() {
    setText(formatValue(value_, !hasFocus()));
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

    QString typed = event->text();
    const bool printable = typed.size() == 1 && typed[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!printable || isReadOnly())
        return QLineEdit::keyPressEvent(event);

    if ((typed == "." || typed == ",") && typed != locale().groupSeparator())
        typed = locale().decimalPoint();
    QString candidate = text();
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        cursor = selectionStart();
        candidate.remove(cursor, selectedText().size());
    }
    candidate.insert(cursor, typed);
    if (!readsAsNumber(candidate, DecimalPlaces))
        return refuse();
    insert(typed);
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
    button_->setGeometry(width() - ButtonWidth, 0, ButtonWidth, height());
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
    QLineEdit::changeEvent(event);
}
