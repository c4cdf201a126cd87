#pragma once

#include "ui/calculator.h"

#include <QDialog>

class QLabel;

// The drop-down calculator of the number field: digits, the four operations, =, C and
// backspace; OK or Enter accepts the shown number, Esc or a click elsewhere cancels.
class CalculatorPopup : public QDialog {
    Q_OBJECT

public:
    explicit CalculatorPopup(double start, QWidget* parent = nullptr);

    double result() const;
    // Feeds one key of the calculator: "0".."9", ".", "+", "-", "*", "/", "=", "C" or "<".
    void press(const QString& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showEntry();

    QLabel* display_;
    korvane::ui::Calculator calculator_;
};
