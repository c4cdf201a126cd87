/*
 * Polls from short timers for a modal or pop-up widget, so that a test can act on one whose
 * opening call blocks in a nested event loop. Each watcher hands over at most one widget, and the
 * shared list lets a test's cleanup delete those still waiting.
 */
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

void whenShows(QWidget* (*find)(), std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
        QWidget* shown = find();
        if (!shown || !shown->isVisible())
            return;
        // Stopped before act runs, because act may spin the event loop and another tick would call
        // it again.
        timer->stop();
        timer->deleteLater();
        act(shown);
    });
    timer->start();
    watchers().append(timer);
}

} // namespace

void whenModalShows(std::function<void(QWidget*)> act) {
    whenShows(&QApplication::activeModalWidget, std::move(act));
}

void whenPopupShows(std::function<void(QWidget*)> act) {
    whenShows(&QApplication::activePopupWidget, std::move(act));
}

void stopWatchingModals() {
    // A watcher that was already deleted leaves a null QPointer here, and deleting null does
    // nothing.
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
