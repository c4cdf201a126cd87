#include "widgets/calculator_popup.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {

const QString ErrorText = QStringLiteral("Error");

QString numberText(double value) {
    // 15 significant digits hide the binary rounding of sums like 0.1 + 0.2.
    return QString::number(value, 'g', 15);
}

} // namespace

CalculatorPopup::CalculatorPopup(double start, QWidget* parent) : QDialog(parent, Qt::Popup) {
    setObjectName("CalculatorPopup");
    display_ = new QLabel(this);
    display_->setObjectName("display");
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameShape(QFrame::StyledPanel);
    display_->setFrameShadow(QFrame::Sunken);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(display_, 0, 0, 1, 4);
    const QStringList keys = {"C", "<", "/", "*", "7", "8", "9", "-", "4", "5",
                              "6", "+", "1", "2", "3", "=", "0", ".", "OK"};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        auto* button = new QPushButton(keys[i], this);
        button->setObjectName("key" + keys[i]);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(28, 24);
        const int row = 1 + int(i) / 4;
        const int column = int(i) % 4;
        if (keys[i] == "OK") {
            button->setFixedWidth(58);
            grid->addWidget(button, row, column, 1, 2);
            connect(button, &QPushButton::clicked, this, [this] { press("OK"); });
        } else {
            grid->addWidget(button, row, column);
            connect(button, &QPushButton::clicked, this, [this, key = keys[i]] { press(key); });
        }
    }
    entry_ = numberText(start);
    showEntry();
}

double CalculatorPopup::result() const {
    return entry_.toDouble();
}

void CalculatorPopup::press(const QString& key) {
    if (key == "OK") {
        applyPending();
        if (entry_ == ErrorText)
            QApplication::beep();
        else
            accept();
        return;
    }
    if (key == "C") {
        entry_ = "0";
        accumulator_ = 0;
        pending_.clear();
        startNewEntry_ = true;
    } else if (key == "<") {
        if (!startNewEntry_)
            entry_.chop(1);
        if (entry_.isEmpty() || entry_ == "-") {
            entry_ = "0";
            startNewEntry_ = true;
        }
    } else if (key == "=") {
        applyPending();
    } else if (key == "+" || key == "-" || key == "*" || key == "/") {
        applyPending();
        if (entry_ != ErrorText) {
            accumulator_ = entry_.toDouble();
            pending_ = key;
        }
    } else if (key == "." || (key.size() == 1 && key[0].isDigit())) {
        if (startNewEntry_ || entry_ == ErrorText)
            entry_ = key == "." ? "0" : "";
        startNewEntry_ = false;
        if (key == "." && entry_.contains('.'))
            return QApplication::beep();
        entry_ += key;
    }
    showEntry();
}

void CalculatorPopup::applyPending() {
    startNewEntry_ = true;
    if (pending_.isEmpty() || entry_ == ErrorText)
        return;
    const double operand = entry_.toDouble();
    double value = accumulator_;
    if (pending_ == "+")
        value += operand;
    else if (pending_ == "-")
        value -= operand;
    else if (pending_ == "*")
        value *= operand;
    else
        value /= operand;
    pending_.clear();
    entry_ = std::isfinite(value) ? numberText(value) : ErrorText;
}

void CalculatorPopup::showEntry() {
    display_->setText(entry_);
}

void CalculatorPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return press("OK");
    case Qt::Key_Backspace:
        return press("<");
    case Qt::Key_Delete:
        return press("C");
    case Qt::Key_Escape:
        return reject();
    default:
        break;
    }
    const QString text = event->text();
    static const QString keys = "0123456789+-*/=.,";
    if (text.size() == 1 && keys.contains(text))
        return press(text == "," ? "." : text);
    QDialog::keyPressEvent(event);
}
