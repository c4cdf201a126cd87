#pragma once

#include "printing/spooler.h"
#include "qt/html_help.h"
#include "ui/main_layout.h"
#include "ui/main_presenter.h"
#include "ui/main_view.h"

#include <QWidget>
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
// buttons that print, browse, show help and exit. It draws the controls; what they do is decided by
// its ui::MainPresenter, which also runs the print jobs on them.
class TfmMain : public QWidget, private korvane::ui::MainView {
    Q_OBJECT

public:
    static constexpr int DesignLineHeight = korvane::ui::MainLayout::DesignLineHeight;

    // preferences keeps each printer's choices; makePageSpooler prints pages, where the build can.
    TfmMain(korvane::Spooler& spooler, HtmlHelp& help, korvane::PrinterPreferencesStore preferences = {},
            korvane::ui::MainPresenter::PageSpoolerFactory makePageSpooler = {}, QWidget* parent = nullptr);

    // Decides the help file, takes the first argument as the file to print when it names an
    // existing file, and lists the printers.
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

    // The job's settings and display.
    korvane::ui::MainPresenter& presenter() { return presenter_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void placeControls();
    void connectHandlers();

    // ui::MainView
    void addPrinters(const std::vector<std::string>& names) override;
    void selectPrinter(int index) override;
    std::string selectedPrinter() override;
    int selectedMode() override;
    bool isFeedTicked() override;
    bool isAnsiOemTicked() override;
    double pageLinesValue() override;
    double manualPageLengthValue() override;
    void setManualPageLengthEnabled(bool enabled) override;
    std::string fileName() override;
    void setFileName(const std::string& name) override;
    void showProgress(int position, int maximum) override;
    void showPageCount(const std::string& text) override;
    void processEvents() override;
    void showMessage(const std::string& text) override;
    void showErrorBox(const std::string& text) override;
    std::optional<std::string> runOpenDialog() override;
    void showHelp(const std::string& helpFile) override;
    bool hasBuiltInHelp() override;
    void showAboutBox() override;
    void closeWindow() override;
    bool canShowPreview() override;
    void showPreview(const std::string& stream) override;
    std::optional<std::pair<double, double>> runOffsetDialog(double x, double y) override;

    HtmlHelp& help_;
    korvane::ui::MainPresenter presenter_;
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
};
