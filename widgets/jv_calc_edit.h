#pragma once

#include <QLineEdit>

class QToolButton;

// A number field holding one value with two decimals. Without the focus it shows the value with
// thousands separators and no trailing zeros; with the focus the plain value, empty for 0.
// Typed characters and pasted text that do not make a number are refused with a beep. A
// 21-pixel button at the right edge, or Alt+Down, drops down a calculator.
class TJvCalcEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int DecimalPlaces = 2;
    static constexpr int ButtonWidth = 21;

    explicit TJvCalcEdit(QWidget* parent = nullptr);

    // Reads the text afresh, thousands separators ignored; empty or unreadable text gives 0.
    double value() const;
    void setValue(double value);

    // Drops down the calculator; its accepted result becomes the value.
    void showCalculator();

signals:
    // A typed character or a paste was refused (the user hears a beep).
    void inputRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The text without the locale's thousands separators.
    QString plainText(const QString& text) const;
    // True when text reads as a number, or the start of one, with at most maxDecimals decimals
    // (no limit when maxDecimals is negative).
    bool readsAsNumber(const QString& text, int maxDecimals) const;
    QString formatValue(double value, bool withSeparators) const;
    void showValue();
    void refuseEdit();
    void refuse();
    void applyDisabledLook();

    QToolButton* button_;
    mutable double value_ = 0;         // the value as last read from the text
    mutable bool valueIsRead_ = false; // value_ was read from the text as it is now
    QString acceptedText_; // the latest text that read as a number, restored when a paste is refused
};
