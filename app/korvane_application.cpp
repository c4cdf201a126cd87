#include "app/korvane_application.h"

#include "printing/messages.h"
#include "resources/korvane_resources.h"

#include <QIcon>
#include <QMessageBox>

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
        showErrorBox(std::current_exception());
        return true;
    }
}

std::string errorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown error";
    }
}

void showErrorBox(std::exception_ptr error) {
    const std::string text = korvane::errorBoxText(errorMessage(error));
    QMessageBox box(QMessageBox::Critical, KorvaneApplication::Title, QString::fromLocal8Bit(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
