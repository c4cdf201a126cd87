#pragma once

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TJvLinkLabel;

// The About box: product name and version, the logo, and links to the maker's web site, the maker's
// support address and the component pack's web site.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    // Hands a link's text to the desktop; whatever happens there is not the box's business.
    using LinkOpener = std::function<void(const QString& linkText)>;

    // Opens a link's text with QDesktopServices::openUrl and ignores the result.
    static void openWithDesktop(const QString& linkText);

    explicit TfmAbout(QWidget* owner, LinkOpener opener = openWithDesktop);

    // Shows a new box modally, owned by owner, and destroys it once it has closed, on every path.
    static void ShowAboutBox(QWidget* owner);

    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label3;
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
    QFrame* makePanel(const char* name, const QRect& designGeometry);
    TJvLinkLabel* makeLinkLabel(const char* name, const QString& prompt, const QString& link,
                                const QRect& designGeometry);

    LinkOpener opener_;
    double scale_ = 1.0;
};
