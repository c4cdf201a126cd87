#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <string>

// The application object with its error trap: an error that escapes the handling of an event is
// shown in the default error box, and the program goes on.
class KorvaneApplication : public QApplication {
    Q_OBJECT

public:
    static constexpr char Title[] = "Korvane";

    KorvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The message of an error (8-bit text); "Unknown error" for what is not a standard exception.
std::string errorMessage(std::exception_ptr error);

// The default error box: the message with the full-stop rule, caption "Korvane", error icon, OK;
// modal to the whole program.
void showErrorBox(std::exception_ptr error);
