#include "qt/printer_menu.h"

#include "ui/main_presenter.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

PrinterMenu::PrinterMenu(QComboBox* printers, korvane::ui::MainPresenter& presenter)
    : QObject(printers), printers_(printers), presenter_(presenter) {
    printers->installEventFilter(this);
}

bool PrinterMenu::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            popUp(printers_->mapToGlobal(QPoint(0, printers_->height())));
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        // Some platforms follow the menu key with a context menu event of their own: the key has
        // opened the menu already.
        const auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() != QContextMenuEvent::Keyboard)
            popUp(request->globalPos());
        return true;
    }
    return false;
}

void PrinterMenu::popUp(const QPoint& globalPosition) {
    QMenu menu(printers_);
    menu.setObjectName("mnuPrinter");
    for (const korvane::ui::PrinterMenuItem& item : presenter_.printerMenu()) {
        if (item.separatorBefore)
            menu.addSeparator();
        QAction* action = menu.addAction(QString::fromLatin1(item.text));
        action->setEnabled(item.enabled);
        action->setCheckable(item.choice);
        action->setChecked(item.ticked);
        action->setData(int(item.command));
    }
    if (const QAction* chosen = menu.exec(globalPosition))
        presenter_.printerMenuClick(korvane::ui::PrinterCommand(chosen->data().toInt()));
}
