#pragma once

#include "ui/about_box.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TJvLinkLabel;

// The About box: product name, version and rights line, the logo, the legal notice, and links to the
// maker's web site, the maker's support address and the component pack's web site.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    // Opens a link's text (UTF-8) with QDesktopServices::openUrl.
    static bool openWithDesktop(const std::string& linkText);

    explicit TfmAbout(QWidget* owner, korvane::ui::LinkOpener opener = openWithDesktop);

    // Shows a new box modally, owned by owner, and destroys it once it has closed, on every path.
    static void ShowAboutBox(QWidget* owner);

    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label5; // the rights line
    QLabel* Label4; // the legal notice
    TJvLinkLabel* JvLinkLabel2;
    TJvLinkLabel* JvLinkLabel3;
    TJvLinkLabel* JvLinkLabel4;
    QPushButton* btnClose;

public slots:
    void btnCloseClick();
    void JvLinkLabel2LinkClick(int linkNumber, const QString& linkText, const QString& linkParam);
    void JvLinkLabel3LinkClick(int linkNumber, const QString& linkText, const QString& linkParam);
    void JvLinkLabel4LinkClick(int linkNumber, const QString& linkText, const QString& linkParam);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int scaled(int designPixels) const;
    QRect scaled(const korvane::ui::Rect& design) const;
    QFrame* makePanel(const char* name, const korvane::ui::Rect& design);
    QLabel* makeRightAlignedLabel(const char* name, const char* text, int right, int top);
    TJvLinkLabel* makeLinkLabel(const korvane::ui::AboutLink& link);
    void linkClicked(const QString& linkText);

    korvane::ui::LinkOpener opener_;
    double scale_ = 1.0;
};
