#include "qt/calculator_popup.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

CalculatorPopup::CalculatorPopup(double start, QWidget* parent)
    : QDialog(parent, Qt::Popup), calculator_(start) {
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
    showEntry();
}

double CalculatorPopup::result() const {
    return calculator_.result();
}

void CalculatorPopup::press(const QString& key) {
    if (key == "OK") {
        if (calculator_.finish())
            accept();
        else
            QApplication::beep();
        return;
    }
    if (key.size() != 1 || !calculator_.press(key[0].toLatin1()))
        QApplication::beep();
    showEntry();
}

void CalculatorPopup::showEntry() {
    display_->setText(QString::fromStdString(calculator_.display()));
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
