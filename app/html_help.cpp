#include "app/html_help.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include "app/html_help_win32.h"

HtmlHelp::HtmlHelp()
    : HtmlHelp([](const QUrl& url) {
          return html_help_win32::displayTopic(QFile::encodeName(url.toLocalFile()).toStdString());
      }) {}

void HtmlHelp::closeAll() {
    html_help_win32::closeAll();
}
#else
HtmlHelp::HtmlHelp() : HtmlHelp([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

// The desktop's viewer is a program of its own: its windows are not ours to close.
void HtmlHelp::closeAll() {}
#endif

HtmlHelp::HtmlHelp(Opener opener) : opener_(std::move(opener)) {}

QString HtmlHelp::helpFileFor(const QString& programFile) {
    const QString suffix = QFileInfo(programFile).suffix();
    if (suffix.isEmpty())
        return programFile + ".chm";
    return programFile.left(programFile.size() - suffix.size()) + "chm";
}

void HtmlHelp::setHelpFile(const QString& fileName) {
    helpFile_ = fileName;
}

QString HtmlHelp::helpFile() const {
    return helpFile_;
}

void HtmlHelp::showContents() {
    if (helpFile_.isEmpty())
        return;
    // The viewer's own failure is not ours to report: without a viewer there is simply no help.
    opener_(QUrl::fromLocalFile(QFileInfo(helpFile_).absoluteFilePath()));
}
