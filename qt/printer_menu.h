#pragma once

#include <QObject>

class QComboBox;

namespace korvane::ui {
class MainPresenter;
}

// The printer list's menu: on a right click, the menu key or Shift+F10 it shows the presenter's
// items (PrinterMenu) and hands the chosen one back. Owned by the list.
class PrinterMenu : public QObject {
    Q_OBJECT

public:
    PrinterMenu(QComboBox* printers, korvane::ui::MainPresenter& presenter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void popUp(const QPoint& globalPosition);

    QComboBox* printers_;
    korvane::ui::MainPresenter& presenter_;
};
