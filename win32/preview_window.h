#pragma once

#include "preview/page.h"
#include "ui/preview_navigation.h"
#include "win32/design_scale.h"
#include "win32/gdi_object.h"

#include <string>
#include <vector>
#include <windows.h>

// A job's pages as the printer would print them, one at a time: Page Up / Page Down (and Home / End)
// turn the pages, + and - zoom, Esc closes, and the pages can be saved as one PDF. Which page and how
// large is decided by its ui::PreviewNavigation; the window draws. Modeless: it deletes itself once its
// window is gone (closed, or its owner destroyed).
class PreviewWindow {
public:
    static constexpr char ClassName[] = "TfmPreview";
    enum Id : int {
        btnPrevious = 100,
        lblPage,
        btnNext,
        btnZoomOut,
        lblZoom,
        btnZoomIn,
        btnSave,
        btnClose,
        imgPage,
        FirstPageKey,
        LastPageKey,
    };

    // Shows the window, owned by owner, and returns at once.
    static PreviewWindow* open(std::vector<korvane::preview::Page> pages, HWND owner);
    // The window's object; nullptr for another window.
    static PreviewWindow* of(HWND window);

    HWND handle() const { return window_; }
    // Writes every page into fileName; shows the error box when it cannot.
    void saveAsPdf(const std::string& fileName);
    // Asks for the PDF's name (the system's save dialog), then saves.
    void btnSaveClick();

private:
    PreviewWindow(std::vector<korvane::preview::Page> pages, HWND owner);
    ~PreviewWindow();
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void handleCommand(int id);
    void createControls();
    void placeControls();
    void turn(bool (korvane::ui::PreviewNavigation::*step)());
    void showPage();

    std::vector<korvane::preview::Page> pages_;
    korvane::ui::PreviewNavigation navigation_;
    korvane::win32::Font font_;
    korvane::win32::DesignScale scale_;
    HACCEL keys_ = nullptr;
    HWND window_ = nullptr;
};
