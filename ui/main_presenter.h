#pragma once

#include "printing/job_display.h"
#include "printing/job_settings.h"
#include "printing/printer_preferences.h"
#include "printing/spooler.h"
#include "ui/main_view.h"
#include "ui/printer_menu.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvane::ui {

// What the main window does, whatever draws it: start-up, the handlers of its events, and the print
// job's settings and display, read from and shown in the view. No handler lets an error out: each
// shows it in the default error box (errorBoxText) and the program goes on.
class MainPresenter : public JobSettings, public JobDisplay {
public:
    // The spooler that prints a printer's pages with the printer's offset, for printers whose choice
    // is pages; none where this build cannot print pages (the choice is kept, and Print refuses).
    using PageSpoolerFactory = std::function<std::unique_ptr<Spooler>(const PrinterPreferences&)>;

    // spooler sends the raw bytes and lists the printers; preferences keeps each printer's choices.
    MainPresenter(MainView& view, Spooler& spooler, PrinterPreferencesStore preferences = {},
                  PageSpoolerFactory makePageSpooler = {});

    // Decides the help file (helpFileFor, when it exists); then takes the first argument as the file
    // to print when it names an existing file, and lists the printers, selecting the first. Errors
    // after the help file step are dropped without a message.
    void FormCreate(const std::string& programFile, const std::vector<std::string>& arguments);

    // One whole print job for fileName, as raw bytes or as pages by the selected printer's choice;
    // returns when it has ended. Lets errors out, among them pages chosen where none can be printed.
    void PrintFile(const std::string& fileName);
    std::vector<std::string> GetPrinterNames();

    void chkFeedClick();
    // Ignored while a job runs: a second job would drive the same bar and label.
    void btnPrintClick();
    void btnFileClick();
    void btnHelpClick();
    // The printer list's menu as it stands now, and what its items do.
    std::vector<PrinterMenuItem> printerMenu();
    void printerMenuClick(PrinterCommand command);

    // Preview: runs the job as Print would, with the window's settings, into memory, and shows its
    // pages. Ignored while a job runs; a job that fails shows its message and no preview.
    void previewClick();
    void btnCloseClick();
    void JvLinkLabel2LinkClick();

    // The window is asked to close (close box, Alt+F4, btnClose): true when it may close now. During a
    // job the close is remembered, and done through MainView::closeWindow once the job has ended.
    bool requestClose();

    bool isJobRunning() const { return jobRunning_; }
    // The help file decided at start-up; empty when there is none.
    const std::string& helpFile() const { return helpFile_; }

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

private:
    // Runs a handler, showing its error in the default error box.
    void trapped(const std::function<void()>& handler);
    void showProgress();
    // Runs job with jobRunning_ set (not at all during another job); afterwards shows its error and
    // does a close asked for meanwhile. False when the job did not run or the window is closing.
    bool runJob(const std::function<void()>& job);
    // The selected printer's remembered choices (the defaults when none is selected). A damaged store
    // is reported once, and its defaults stand in.
    PrinterPreferences selectedPreferences();
    void savePreferences(const PrinterPreferences& preferences);
    void editOffset();

    MainView& view_;
    Spooler& spooler_;
    PrinterPreferencesStore preferences_;
    PageSpoolerFactory makePageSpooler_;
    std::set<std::string> problemsShown_;
    std::string helpFile_;

    // The bar counts in ints; the job's bytes are kept here and shown scaled.
    std::uint64_t progressMaximum_ = 100; // the bar's range before the first job
    std::uint64_t progressPosition_ = 0;
    std::uint64_t shownPosition_ = 0; // the position the bar shows
    int barMaximum_ = 100;

    bool jobRunning_ = false;
    bool closeRequested_ = false;
};

} // namespace korvane::ui
