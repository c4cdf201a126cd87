#include "qt/modal_box.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace {

QList<QPointer<QTimer>>& watchers() {
    static QList<QPointer<QTimer>> running;
    return running;
}

} // namespace

void whenModalShows(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
    watchers().append(timer);
}

void stopWatchingModals() {
    for (const QPointer<QTimer>& timer : std::exchange(watchers(), {}))
        delete timer.data();
}

void answerNextMessageBox(SeenBox& seen) {
    whenModalShows([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen = {box->windowTitle(), box->text(), box->icon(), box->windowModality() == Qt::ApplicationModal,
                box->width()};
        box->button(QMessageBox::Ok)->click();
    });
}
