#pragma once

#include "printing/spooler.h"
#include "ui/about_box.h"
#include "ui/main_presenter.h"
#include "ui/main_view.h"
#include "win32/design_scale.h"
#include "win32/gdi_object.h"

#include <string>
#include <vector>
#include <windows.h>

// The main window as a Win32 view: it creates and draws the controls, answers with their values
// and shows what it is told; ui::MainPresenter decides everything else.
class TfmMain final : public korvane::ui::MainView {
public:
    static constexpr char ClassName[] = "TfmMain";

    // openLink opens the About box's links (the shell's "open" by default); preferences keeps each
    // printer's choices; makePageSpooler prints pages, where the build can.
    explicit TfmMain(korvane::Spooler& spooler, korvane::ui::LinkOpener openLink = {},
                     korvane::PrinterPreferencesStore preferences = {},
                     korvane::ui::MainPresenter::PageSpoolerFactory makePageSpooler = {});
    ~TfmMain() override;
    TfmMain(const TfmMain&) = delete;
    TfmMain& operator=(const TfmMain&) = delete;

    HWND handle() const { return window_; }
    korvane::ui::MainPresenter& presenter() { return presenter_; }

    void FormCreate(const std::string& programFile, const std::vector<std::string>& arguments);
    // Shows the window centred on the desktop, with the focus on cmbPrinters.
    void show();

    // MainView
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
    void showAboutBox() override;
    void closeWindow() override;
    bool canShowPreview() override;
    void showPreview(const std::string& stream) override;
    std::optional<std::pair<double, double>> runOffsetDialog(double x, double y) override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void handleCommand(int id, int notification);
    void createControls();
    HWND createControl(int id, const char* className, const char* text, DWORD style, DWORD exStyle = 0);

    korvane::ui::MainPresenter presenter_;
    korvane::ui::LinkOpener openLink_;
    korvane::win32::Font font_;
    korvane::win32::DesignScale scale_;
    korvane::ui::MainLayout layout_;
    korvane::win32::Icon openFolderIcon_, helpIcon_, printerIcon_, exitIcon_;
    HWND window_ = nullptr;
    HWND focused_ = nullptr; // the control that had the focus when the window was deactivated
    int barMaximum_ = 100;

    HWND Label3 = nullptr;
    HWND cmbPrinters = nullptr;
    HWND JvLinkLabel2 = nullptr;
    HWND Label1 = nullptr;
    HWND cmbModes = nullptr;
    HWND Label2 = nullptr;
    HWND edtPage1 = nullptr;
    HWND chkFeed = nullptr;
    HWND edtPage2 = nullptr;
    HWND chkAnsiOem = nullptr;
    HWND Label4 = nullptr;
    HWND edtFileName = nullptr;
    HWND btnFile = nullptr;
    HWND pb = nullptr;
    HWND Label5 = nullptr;
    HWND lblPage = nullptr;
    HWND btnHelp = nullptr;
    HWND btnPrint = nullptr;
    HWND btnClose = nullptr;
};
