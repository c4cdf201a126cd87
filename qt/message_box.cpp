#include "qt/message_box.h"

#include "ui/main_texts.h"

#include <QGridLayout>
#include <QSpacerItem>

void showMessageBox(QMessageBox::Icon icon, const std::string& text, QWidget* owner) {
    QMessageBox box(icon, korvane::ui::texts::ApplicationTitle, QString::fromLocal8Bit(text), QMessageBox::Ok,
                    owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // A short text makes a box so narrow that the title bar shortens the caption to its first letter.
    // QMessageBox sizes itself to its layout, so the width goes into the layout. Room for the caption
    // in a title font up to twice as wide, and for the title bar's icon and three buttons.
    const QFontMetrics metrics(box.font());
    const int minimumWidth =
        metrics.horizontalAdvance(korvane::ui::texts::ApplicationTitle) * 2 + 10 * metrics.height();
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(minimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}
