#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane::ui {

// The main window as its logic (MainPresenter) sees it: a window toolkit creates and draws the
// controls, answers with their current values and shows what it is told. Strings are 8-bit: printer
// names as the spooler lists them, file names in the local 8-bit form, messages as the engine words
// them. Everything runs on the user-interface thread.
class MainView {
public:
    virtual ~MainView() = default;

    // cmbPrinters: appends names in order; selects an entry; the selected entry's name, empty when
    // nothing is selected.
    virtual void addPrinters(const std::vector<std::string>& names) = 0;
    virtual void selectPrinter(int index) = 0;
    virtual std::string selectedPrinter() = 0;
    // cmbModes' selected index, -1 for none.
    virtual int selectedMode() = 0;
    virtual bool isFeedTicked() = 0;    // chkFeed
    virtual bool isAnsiOemTicked() = 0; // chkAnsiOem
    // The number fields' values, read afresh from their text (numberValue).
    virtual double pageLinesValue() = 0;        // edtPage1
    virtual double manualPageLengthValue() = 0; // edtPage2
    virtual void setManualPageLengthEnabled(bool enabled) = 0;
    // edtFileName.
    virtual std::string fileName() = 0;
    virtual void setFileName(const std::string& name) = 0;

    // pb: 0 <= position <= maximum, maximum >= 1.
    virtual void showProgress(int position, int maximum) = 0;
    // lblPage, redrawn at once.
    virtual void showPageCount(const std::string& text) = 0;
    // Lets the window messages that are waiting run, then returns.
    virtual void processEvents() = 0;

    // Message boxes modal to the whole program, captioned with the application title, OK only: a
    // plain one, and the default error box with the error icon.
    virtual void showMessage(const std::string& text) = 0;
    virtual void showErrorBox(const std::string& text) = 0;

    // OpenDialog, modal: the confirmed file's full name, or nothing when cancelled.
    virtual std::optional<std::string> runOpenDialog() = 0;
    // Shows the help file's default topic, or the program's own guide when it carries one; helpFile
    // is empty only then.
    virtual void showHelp(const std::string& helpFile) = 0;
    // Whether the program carries a guide of its own, which help shows even without a help file.
    virtual bool hasBuiltInHelp() { return false; }
    // ShowAboutBox with the window as owner; returns when the box has closed.
    virtual void showAboutBox() = 0;
    // Whether the window can show a job's pages; Preview is offered only then.
    virtual bool canShowPreview() { return false; }
    // Opens the preview window on a job's raw stream, with the window as owner, and returns at once.
    virtual void showPreview(const std::string& /*stream*/) {}

    // The print offset box, modal, showing x and y (millimetres right and down): the confirmed pair,
    // within +-MaxOffsetMillimetres, or nothing when cancelled. A window without the box keeps the
    // offset as it is.
    virtual std::optional<std::pair<double, double>> runOffsetDialog(double /*x*/, double /*y*/) {
        return std::nullopt;
    }

    // Asks the toolkit to close the window; the window then asks MainPresenter::requestClose.
    virtual void closeWindow() = 0;
};

} // namespace korvane::ui
