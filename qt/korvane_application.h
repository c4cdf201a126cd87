#pragma once

#include "ui/main_texts.h"

#include <QApplication>
#include <string>

// The application object with its error trap: an error that escapes the handling of an event is
// shown in the default error box, and the program goes on.
class KorvaneApplication : public QApplication {
    Q_OBJECT

public:
    static constexpr const char* Title = korvane::ui::texts::ApplicationTitle;

    KorvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The default error box: text (8-bit, the full-stop rule applied), caption "Korvane", error icon, OK;
// modal to the whole program.
void showErrorBox(const std::string& text);
