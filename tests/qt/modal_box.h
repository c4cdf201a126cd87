#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

// What a message box showed before the test closed it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool applicationModal = false;
    int width = 0;
};

// Watches for the next modal widget and hands it to act once it is up. Call before the
// code that opens it; the watcher stops after one widget.
void whenModalShows(std::function<void(QWidget*)> act);

// The same for the next pop-up (a menu).
void whenPopupShows(std::function<void(QWidget*)> act);

// Stops the watchers whose modal widget never came, so that they cannot catch a later test's.
void stopWatchingModals();

// Closes the next message box with OK and records it in seen.
void answerNextMessageBox(SeenBox& seen);
