#include "qt/html_help.h"

#include <QFile>
#include <QFileInfo>

#include "qt/help_window.h"

// The guide is part of the program here, shown in its own help window: no help file or viewer needed.
HtmlHelp::HtmlHelp()
    : HtmlHelp([](const QUrl& page) { return korvane::help::HelpWindow::showGuide(page) != nullptr; },
               korvane::help::HelpWindow::GuideStart) {}

void HtmlHelp::closeAll() {
    korvane::help::HelpWindow::closeGuide();
}

HtmlHelp::HtmlHelp(Opener opener, QUrl builtInGuide)
    : opener_(std::move(opener)), builtInGuide_(std::move(builtInGuide)) {}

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
    if (!builtInGuide_.isEmpty()) {
        opener_(builtInGuide_);
        return;
    }
    if (helpFile_.isEmpty())
        return;
    // The viewer's own failure is not ours to report: without a viewer there is simply no help.
    opener_(QUrl::fromLocalFile(QFileInfo(helpFile_).absoluteFilePath()));
}
