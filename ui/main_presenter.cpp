#include "ui/main_presenter.h"

#include "printing/input_file.h"
#include "printing/print_job.h"
#include "printing/printer_list.h"
#include "ui/error_text.h"
#include "ui/help_file.h"
#include "ui/preview_texts.h"
#include "ui/stream_capture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace korvane::ui {

namespace {

// What a preview's job shows: its messages and nothing of its progress, which belongs to Print.
class PreviewDisplay final : public JobDisplay {
public:
    explicit PreviewDisplay(MainView& view) : view_(view) {}

    void setProgressMaximum(std::uint64_t) override {}
    void setProgressPosition(std::uint64_t position) override { position_ = position; }
    std::uint64_t progressPosition() override { return position_; }
    void showPageCount(std::int64_t) override {}
    void processEvents() override { view_.processEvents(); }
    void showMessage(const std::string& text) override { view_.showMessage(text); }

private:
    MainView& view_;
    std::uint64_t position_ = 0;
};

} // namespace

MainPresenter::MainPresenter(MainView& view, Spooler& spooler, PrinterPreferencesStore preferences,
                             PageSpoolerFactory makePageSpooler)
    : view_(view), spooler_(spooler), preferences_(std::move(preferences)),
      makePageSpooler_(std::move(makePageSpooler)) {}

void MainPresenter::trapped(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        view_.showErrorBox(errorBoxText(std::current_exception()));
    }
}

void MainPresenter::FormCreate(const std::string& programFile, const std::vector<std::string>& arguments) {
    trapped([&] {
        const std::string candidate = helpFileFor(programFile);
        helpFile_ = IsExistingFile(candidate) ? candidate : std::string();

        // The window opens with whatever was done up to an error here; such errors are not shown.
        try {
            if (!arguments.empty() && IsExistingFile(arguments.front()))
                view_.setFileName(arguments.front());
            const std::vector<std::string> names = GetPrinterNames();
            view_.addPrinters(names);
            if (!names.empty())
                view_.selectPrinter(0);
        } catch (...) {
        }
    });
}

void MainPresenter::PrintFile(const std::string& fileName) {
    const PrinterPreferences chosen = selectedPreferences();
    if (chosen.printAs == PrintAs::Pages) {
        // Sending the bytes instead would print ESC/P codes as text on a printer that cannot read them.
        if (!makePageSpooler_)
            throw std::runtime_error(texts::PagesUnavailable);
        const std::unique_ptr<Spooler> pages = makePageSpooler_(chosen);
        korvane::PrintFile(fileName, *this, *this, *pages);
        return;
    }
    korvane::PrintFile(fileName, *this, *this, spooler_);
}

std::vector<std::string> MainPresenter::GetPrinterNames() {
    return korvane::GetPrinterNames(spooler_);
}

void MainPresenter::chkFeedClick() {
    trapped([this] { view_.setManualPageLengthEnabled(!view_.isFeedTicked()); });
}

void MainPresenter::btnPrintClick() {
    runJob([this] { PrintFile(view_.fileName()); });
}

std::vector<PrinterMenuItem> MainPresenter::printerMenu() {
    const bool idle = !jobRunning_;
    const bool printer = !view_.selectedPrinter().empty();
    const PrintAs printAs = selectedPreferences().printAs;
    return {
        {PrinterCommand::PrintAsBytes, texts::PrintAsBytes, idle && printer, true,
         printAs == PrintAs::EscpBytes, false},
        {PrinterCommand::PrintAsPages, texts::PrintAsPages, idle && printer, true, printAs == PrintAs::Pages,
         false},
        {PrinterCommand::Preview, texts::PreviewCommand, idle && view_.canShowPreview(), false, false, true},
        {PrinterCommand::PrintOffset, texts::PrintOffsetCommand, idle && printer, false, false, false},
    };
}

void MainPresenter::printerMenuClick(PrinterCommand command) {
    // The menu may be asked for during a job (the job lets events run), and answered after it.
    if (jobRunning_)
        return;
    switch (command) {
    case PrinterCommand::PrintAsBytes:
    case PrinterCommand::PrintAsPages:
        trapped([&] {
            PrinterPreferences chosen = selectedPreferences();
            chosen.printAs = command == PrinterCommand::PrintAsPages ? PrintAs::Pages : PrintAs::EscpBytes;
            savePreferences(chosen);
        });
        break;
    case PrinterCommand::Preview:
        previewClick();
        break;
    case PrinterCommand::PrintOffset:
        trapped([this] { editOffset(); });
        break;
    }
}

PrinterPreferences MainPresenter::selectedPreferences() {
    const std::string printer = view_.selectedPrinter();
    if (printer.empty())
        return {};
    LoadedPreferences loaded = preferences_.load(printer);
    if (!loaded.problem.empty() && problemsShown_.insert(loaded.problem).second)
        view_.showMessage(loaded.problem);
    return loaded.preferences;
}

void MainPresenter::savePreferences(const PrinterPreferences& preferences) {
    const std::string printer = view_.selectedPrinter();
    if (!printer.empty())
        preferences_.save(printer, preferences);
}

void MainPresenter::editOffset() {
    PrinterPreferences chosen = selectedPreferences();
    const auto answer = view_.runOffsetDialog(chosen.offsetX, chosen.offsetY);
    if (!answer)
        return;
    const auto within = [](double millimetres) { return std::abs(millimetres) <= MaxOffsetMillimetres; };
    if (!within(answer->first) || !within(answer->second))
        return;
    chosen.offsetX = answer->first;
    chosen.offsetY = answer->second;
    savePreferences(chosen);
}

void MainPresenter::previewClick() {
    if (!view_.canShowPreview())
        return;
    StreamCapture capture;
    PreviewDisplay display(view_);
    bool printed = false;
    const bool stays =
        runJob([&] { printed = korvane::PrintFile(view_.fileName(), *this, display, capture); });
    if (printed && stays)
        trapped([&] { view_.showPreview(capture.stream()); });
}

bool MainPresenter::runJob(const std::function<void()>& job) {
    if (jobRunning_)
        return false;
    jobRunning_ = true;
    std::exception_ptr failure;
    try {
        job();
    } catch (...) {
        failure = std::current_exception();
    }
    jobRunning_ = false;
    // The error box comes before a close asked for during the job, so that the close does not hide it.
    const bool closing = std::exchange(closeRequested_, false);
    trapped([&] {
        showProgress();
        if (failure)
            view_.showErrorBox(errorBoxText(failure));
        if (closing)
            view_.closeWindow();
    });
    return !closing;
}

void MainPresenter::btnFileClick() {
    trapped([this] {
        const std::optional<std::string> chosen = view_.runOpenDialog();
        if (chosen && IsExistingFile(*chosen))
            view_.setFileName(*chosen);
    });
}

void MainPresenter::btnHelpClick() {
    trapped([this] {
        if (!helpFile_.empty() || view_.hasBuiltInHelp())
            view_.showHelp(helpFile_);
    });
}

void MainPresenter::btnCloseClick() {
    trapped([this] { view_.closeWindow(); });
}

void MainPresenter::JvLinkLabel2LinkClick() {
    trapped([this] { view_.showAboutBox(); });
}

bool MainPresenter::requestClose() {
    if (!jobRunning_)
        return true;
    closeRequested_ = true;
    return false;
}

std::string MainPresenter::printerName() {
    return view_.selectedPrinter();
}

int MainPresenter::printMode() {
    return view_.selectedMode();
}

bool MainPresenter::convertToOem() {
    return view_.isAnsiOemTicked();
}

double MainPresenter::pageLines() {
    return view_.pageLinesValue();
}

bool MainPresenter::automaticFeed() {
    return view_.isFeedTicked();
}

double MainPresenter::manualPageLength() {
    return view_.manualPageLengthValue();
}

void MainPresenter::setProgressMaximum(std::uint64_t maximum) {
    progressMaximum_ = maximum;
    progressPosition_ = std::min(progressPosition_, progressMaximum_);
    // An empty file shows an empty bar: its range never shrinks to 0..0.
    barMaximum_ = int(std::clamp<std::uint64_t>(progressMaximum_, 1, INT_MAX));
    showProgress();
}

void MainPresenter::setProgressPosition(std::uint64_t position) {
    // A position beyond the maximum shows as a full bar.
    progressPosition_ = std::min(position, progressMaximum_);
    // Redrawing the bar after every line would cost more than printing the line: it follows in steps
    // of a thousandth, finer than its pixels, and exactly when the job is over.
    if (progressPosition_ < shownPosition_ || progressPosition_ - shownPosition_ >= progressMaximum_ / 1000 ||
        progressPosition_ == progressMaximum_)
        showProgress();
}

std::uint64_t MainPresenter::progressPosition() {
    return progressPosition_;
}

void MainPresenter::showProgress() {
    const double fraction =
        progressMaximum_ == 0 ? 0.0 : double(progressPosition_) / double(progressMaximum_);
    view_.showProgress(int(std::lround(fraction * barMaximum_)), barMaximum_);
    shownPosition_ = progressPosition_;
}

void MainPresenter::showPageCount(std::int64_t pages) {
    view_.showPageCount(std::to_string(pages));
}

void MainPresenter::processEvents() {
    view_.processEvents();
}

void MainPresenter::showMessage(const std::string& text) {
    view_.showMessage(text);
}

} // namespace korvane::ui
