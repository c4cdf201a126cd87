/*
 * Stands in for the main window in the presenter's tests, without a toolkit. A test sets the
 * public fields as a user would set the controls, calls the presenter, and reads from the same
 * fields what was shown. Questions to the user get answers prepared beforehand, and two hooks let
 * a test act in the middle of a job or when the window is asked to close.
 */
#pragma once

#include "ui/main_view.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane::test {

// A window that keeps what it shows, as a fresh window starts, and logs the boxes and dialogs.
class FakeView : public ui::MainView {
public:
    std::vector<std::string> printers;
    // An index into printers; -1 means that none is selected.
    int printer = -1;
    int mode = 0;
    bool feed = true;
    bool ansiOem = false;
    double page1 = 66;
    double page2 = 67;
    bool page2Enabled = false;
    std::string file;
    int barPosition = 0;
    int barMaximum = 100;
    // Counts the calls of showProgress, so that a test can limit how often the bar is redrawn.
    int barUpdates = 0;
    std::string pageLabel = "0";
    std::vector<std::string> messages;
    std::vector<std::string> errorBoxes;
    std::vector<std::string> helpShown;
    int aboutBoxes = 0;
    int closeCalls = 0;
    // The file the open dialog returns; without a value the dialog counts as cancelled.
    std::optional<std::string> dialogAnswer;
    bool builtInHelp = false;
    bool previewable = true;
    std::vector<std::string> previews; // the streams shown
    std::optional<std::pair<double, double>> offsetShown;
    std::optional<std::pair<double, double>> offsetAnswer; // the offset box's answer
    // Runs where the window would let waiting messages run (the job's page ends).
    std::function<void()> onEvents;
    // Without this hook closeWindow only counts the call. A test that needs the presenter's
    // verdict on closing asks for it here.
    std::function<void()> onClose;

    void addPrinters(const std::vector<std::string>& names) override {
        // Appends, so a second start-up on the same view lists the printers twice.
        printers.insert(printers.end(), names.begin(), names.end());
    }
    void selectPrinter(int index) override { printer = index; }
    // An index past the end of the list throws std::out_of_range here, so a wrong selection cannot
    // pass unnoticed.
    std::string selectedPrinter() override { return printer < 0 ? std::string() : printers.at(printer); }
    int selectedMode() override { return mode; }
    bool isFeedTicked() override { return feed; }
    bool isAnsiOemTicked() override { return ansiOem; }
    double pageLinesValue() override { return page1; }
    double manualPageLengthValue() override { return page2; }
    void setManualPageLengthEnabled(bool enabled) override { page2Enabled = enabled; }
    std::string fileName() override { return file; }
    void setFileName(const std::string& name) override { file = name; }
    void showProgress(int position, int maximum) override {
        barPosition = position;
        barMaximum = maximum;
        ++barUpdates;
    }
    void showPageCount(const std::string& text) override { pageLabel = text; }
    void processEvents() override {
        // The hook is taken out before it runs, so it runs once per setting: a handler that starts
        // another job or throws is not called again at the next page end.
        if (onEvents)
            std::exchange(onEvents, nullptr)();
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showErrorBox(const std::string& text) override { errorBoxes.push_back(text); }
    std::optional<std::string> runOpenDialog() override { return dialogAnswer; }
    void showHelp(const std::string& helpFile) override { helpShown.push_back(helpFile); }
    bool hasBuiltInHelp() override { return builtInHelp; }
    void showAboutBox() override { ++aboutBoxes; }
    void closeWindow() override {
        ++closeCalls;
        if (onClose)
            onClose();
    }
    std::optional<std::pair<double, double>> runOffsetDialog(double x, double y) override {
        offsetShown = std::pair(x, y);
        return offsetAnswer;
    }
    bool canShowPreview() override { return previewable; }
    void showPreview(const std::string& stream) override { previews.push_back(stream); }
};

} // namespace korvane::test
