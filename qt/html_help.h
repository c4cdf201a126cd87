#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The application's help system: the guide is built into the program and shows in the program's own
// help window. (The Windows window, win32/, shows the compiled help file through HTML Help instead.)
class HtmlHelp {
public:
    // Shows a help file or the built-in guide; false when nothing could.
    using Opener = std::function<bool(const QUrl&)>;

    HtmlHelp();
    // builtInGuide: the guide's first page when the program carries it; it is then shown instead of
    // any help file.
    explicit HtmlHelp(Opener opener, QUrl builtInGuide = {});

    // The help file: the program's path with the extension ".chm", when that file exists.
    static QString helpFileFor(const QString& programFile);

    // An empty name means the application has no help file.
    void setHelpFile(const QString& fileName);
    QString helpFile() const;

    // Shows the built-in guide, else the help file's default topic; does nothing without either.
    void showContents();
    // Closes the help windows the program opened; called when the program ends.
    void closeAll();

private:
    Opener opener_;
    QUrl builtInGuide_;
    QString helpFile_;
};
