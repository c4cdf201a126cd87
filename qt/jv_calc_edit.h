#pragma once

#include "ui/number_field.h"

#include <QLineEdit>

class QToolButton;

// A number field holding one value with two decimals, following the rules of ui/number_field.h in
// the widget's locale. Without the focus it shows its value with thousands separators when they fit,
// without them otherwise, and cut short with an ellipsis when even that does not fit; with the focus
// the plain value, empty for 0. Typed characters and pasted text that
// do not make a number are refused with a beep. A button at the right edge (21 pixels at the design's
// 13-pixel line, growing with the font), or Alt+Down, drops down a calculator.
class TJvCalcEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int DecimalPlaces = korvane::ui::DecimalPlaces;
    static constexpr int DesignButtonWidth = 21;
    static constexpr int DesignLineHeight = 13;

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
    // QLineEdit keeps this much room at each side of its text.
    static constexpr int TextSideRoom = 2;

    korvane::ui::NumberFormat numberFormat() const;
    QRect contentsArea() const;
    // Whether text fits the field beside the button.
    bool fits(const QString& text) const;
    int buttonWidth() const;
    void placeButton();
    void showValue();
    void refuseEdit();
    void refuse();
    void applyDisabledLook();

    QToolButton* button_;
    mutable double value_ = 0;         // the value as last read from the text
    mutable bool valueIsRead_ = false; // value_ was read from the text as it is now
    QString acceptedText_; // the latest text that read as a number, restored when a paste is refused
};
