#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The application's help system, with HTML Help as its only viewer (hhctrl.ocx, loaded on first
// use). Elsewhere than on Windows the compiled help file is handed to the desktop's viewer for it.
// Without a viewer, nothing happens.
class HtmlHelp {
public:
    // Opens a file with the desktop's viewer; false when none could.
    using Opener = std::function<bool(const QUrl&)>;

    HtmlHelp();
    explicit HtmlHelp(Opener opener);

    // The help file: the program's path with the extension ".chm", when that file exists.
    static QString helpFileFor(const QString& programFile);

    // An empty name means the application has no help file.
    void setHelpFile(const QString& fileName);
    QString helpFile() const;

    // Shows the help file's default topic; does nothing without a help file.
    void showContents();
    // Closes the help windows the program opened; called when the program ends.
    void closeAll();

private:
    Opener opener_;
    QString helpFile_;
};
