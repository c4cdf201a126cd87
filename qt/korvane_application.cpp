#include "qt/korvane_application.h"

#include "qt/message_box.h"
#include "resources/korvane_resources.h"
#include "ui/error_text.h"

#include <QIcon>

KorvaneApplication::KorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the name: a display name would be appended to every window caption.
    setApplicationName(Title);
    korvane::initResources();
    setWindowIcon(QIcon(korvane::resource_paths::ProgramIcon));
}

bool KorvaneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorBox(korvane::ui::errorBoxText(std::current_exception()));
        return true;
    }
}

void showErrorBox(const std::string& text) {
    showMessageBox(QMessageBox::Critical, text, QApplication::activeWindow());
}
