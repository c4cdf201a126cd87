#pragma once

#include "app/html_help.h"
#include "printing/job_display.h"
#include "printing/job_settings.h"
#include "printing/spooler.h"

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class LeftCaptionCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TJvCalcEdit;
class TJvLinkLabel;

// The main window: every setting of a print job, the job's progress and page count, and the
// buttons that print, browse, show help and exit. A job reads its settings from the controls
// and shows its progress in pb and lblPage.
class TfmMain : public QWidget, public korvane::JobSettings, public korvane::JobDisplay {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 515;
    static constexpr int ClientHeight = 341;
    // The font line height the layout was designed for; other heights scale every position.
    static constexpr int DesignLineHeight = 13;

    TfmMain(korvane::Spooler& spooler, HtmlHelp& help, QWidget* parent = nullptr);

    // Decides the help file, takes the first argument as the file to print when it names an
    // existing file, and lists the printers. Only the help file step can fail.
    void FormCreate(const QString& programFile, const QStringList& arguments);

    // Runs one print job; returns when it has ended.
    void PrintFile(const QString& fileName);
    std::vector<std::string> GetPrinterNames();

    void chkFeedClick();
    void btnFileClick();
    void btnPrintClick();
    void btnHelpClick();
    void btnCloseClick();
    void JvLinkLabel2LinkClick(int linkNumber, const QString& linkText, const QString& linkParam);

    // JobSettings
    std::string printerName() override;
    int printMode() override;
    bool convertToOem() override;
    double pageLines() override;
    bool automaticFeed() override;
    double manualPageLength() override;

    // JobDisplay
    void setProgressMaximum(std::uint64_t maximum) override;
    void setProgressPosition(std::uint64_t position) override;
    std::uint64_t progressPosition() override;
    void showPageCount(std::int64_t pages) override;
    void processEvents() override;
    void showMessage(const std::string& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    void setDesignGeometry(QWidget* widget, int left, int top, int width, int height);
    void showProgress();

    korvane::Spooler& spooler_;
    HtmlHelp& help_;
    double scale_ = 1;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbPrinters = nullptr;
    QComboBox* cmbModes = nullptr;
    TJvLinkLabel* JvLinkLabel2 = nullptr;
    TJvCalcEdit* edtPage1 = nullptr;
    TJvCalcEdit* edtPage2 = nullptr;
    LeftCaptionCheckBox* chkFeed = nullptr;
    LeftCaptionCheckBox* chkAnsiOem = nullptr;
    QLineEdit* edtFileName = nullptr;
    QToolButton* btnFile = nullptr;
    QProgressBar* pb = nullptr;
    QLabel* lblPage = nullptr;
    QToolButton* btnHelp = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;

    // The bar counts in ints; the job's bytes are kept here and shown scaled.
    std::uint64_t progressMaximum_ = 100; // the bar's range before the first job
    std::uint64_t progressPosition_ = 0;
    std::uint64_t shownPosition_ = 0; // the position the bar shows

    bool jobRunning_ = false;
    bool closeRequested_ = false; // a close asked for during a job, done when it has ended
};
