#include "win32/preview_window.h"

#include "preview/pages_pdf.h"
#include "ui/preview_texts.h"
#include "win32/message_boxes.h"
#include "win32/message_pump.h"
#include "win32/page_view.h"
#include "win32/window_class.h"
#include "win32/window_keys.h"

#include <algorithm>
#include <commdlg.h>
#include <iterator>
#include <stdexcept>

using namespace korvane;
using namespace korvane::win32;
namespace texts = korvane::ui::texts;
using korvane::ui::PreviewNavigation;

namespace {

constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT;
// Design pixels: the window's first size, the bar's margins, gaps and buttons.
constexpr int DesignWidth = 760;
constexpr int DesignHeight = 720;
constexpr int Margin = 8;
constexpr int Gap = 6;
constexpr int ButtonHeight = 25;
constexpr int ButtonPadding = 16;
constexpr int MinButtonWidth = 75;

struct Control {
    int id;
    const char* text; // nullptr: a label whose text the page sets
    bool rightAligned;
};
// In the order of the bar, left to right, which is also the tab order.
constexpr Control Bar[] = {
    {PreviewWindow::btnPrevious, texts::PreviewPreviousPage, false},
    {PreviewWindow::lblPage, nullptr, false},
    {PreviewWindow::btnNext, texts::PreviewNextPage, false},
    {PreviewWindow::btnZoomOut, texts::PreviewZoomOut, false},
    {PreviewWindow::lblZoom, nullptr, false},
    {PreviewWindow::btnZoomIn, texts::PreviewZoomIn, false},
    {PreviewWindow::btnSave, texts::PreviewSaveAsPdf, true},
    {PreviewWindow::btnClose, texts::PreviewClose, true},
};

std::string windowText(HWND window) {
    std::string text(std::size_t(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(window, text.data(), int(text.size()))));
    return text;
}

// Keys that work from any control of the window.
HACCEL createKeys() {
    ACCEL keys[] = {
        {FVIRTKEY, VK_PRIOR, PreviewWindow::btnPrevious},
        {FVIRTKEY, VK_NEXT, PreviewWindow::btnNext},
        {FVIRTKEY, VK_HOME, PreviewWindow::FirstPageKey},
        {FVIRTKEY, VK_END, PreviewWindow::LastPageKey},
        {0, '+', PreviewWindow::btnZoomIn},
        {0, '=', PreviewWindow::btnZoomIn},
        {0, '-', PreviewWindow::btnZoomOut},
    };
    return CreateAcceleratorTableA(keys, int(std::size(keys)));
}

} // namespace

PreviewWindow* PreviewWindow::open(std::vector<preview::Page> pages, HWND owner) {
    auto* preview = new PreviewWindow(std::move(pages), owner);
    ShowWindow(preview->window_, SW_SHOW);
    UpdateWindow(preview->window_);
    return preview;
}

PreviewWindow* PreviewWindow::of(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, ClassName) != 0)
        return nullptr;
    return reinterpret_cast<PreviewWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

PreviewWindow::PreviewWindow(std::vector<preview::Page> pages, HWND owner)
    : pages_(std::move(pages)), navigation_(int(pages_.size())), font_(createWindowFont()),
      scale_(lineHeight(font_.get())) {
    if (!registerWindowClass({ClassName, windowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                              LoadIconA(GetModuleHandleA(nullptr), "MAINICON")}))
        throw std::runtime_error("The preview window's class cannot be registered");
    // As large as designed, but never larger than the desktop's free area.
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT frame{0, 0, scale_(DesignWidth), scale_(DesignHeight)};
    AdjustWindowRectEx(&frame, WindowStyle, FALSE, WindowExStyle);
    const int width = std::min<int>(frame.right - frame.left, area.right - area.left);
    const int height = std::min<int>(frame.bottom - frame.top, area.bottom - area.top);
    window_ = CreateWindowExA(WindowExStyle, ClassName, texts::PreviewCaption, WindowStyle,
                              area.left + (area.right - area.left - width) / 2,
                              area.top + (area.bottom - area.top - height) / 2, width, height, owner, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (!window_)
        throw std::runtime_error("The preview window cannot be created");
    try {
        createControls();
        keys_ = createKeys();
        setAccelerators(window_, keys_);
        showPage();
    } catch (...) {
        setAccelerators(window_, nullptr);
        DestroyWindow(window_);
        if (keys_)
            DestroyAcceleratorTable(keys_);
        throw;
    }
    // From here the window owns the object: it deletes it when it goes.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetFocus(GetDlgItem(window_, navigation_.canGoForward() ? btnNext : btnClose));
}

PreviewWindow::~PreviewWindow() {
    setAccelerators(window_, nullptr);
    DestroyAcceleratorTable(keys_);
}

void PreviewWindow::createControls() {
    for (const Control& control : Bar) {
        const bool button = control.text != nullptr;
        const HWND created = CreateWindowExA(
            0, button ? "BUTTON" : "STATIC", button ? control.text : "",
            WS_CHILD | WS_VISIBLE | (button ? BS_PUSHBUTTON | WS_TABSTOP : SS_CENTER | SS_NOPREFIX), 0, 0, 0,
            0, window_, reinterpret_cast<HMENU>(INT_PTR(control.id)), GetModuleHandleA(nullptr), nullptr);
        if (!created)
            throw std::runtime_error("A control of the preview window cannot be created");
        SendMessageA(created, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
    page_view::create(window_, imgPage);
}

// The bar along the top, its last buttons at the right; the page fills the rest.
void PreviewWindow::placeControls() {
    RECT client;
    GetClientRect(window_, &client);
    const int top = scale_(Margin), height = scale_(ButtonHeight);
    const auto widthOf = [&](const Control& control) {
        const HWND item = GetDlgItem(window_, control.id);
        const int text = textExtent(font_.get(), windowText(item).c_str()).cx;
        return control.text ? std::max(scale_(MinButtonWidth), text + scale_(ButtonPadding)) : text;
    };
    int left = scale_(Margin);
    int right = client.right - scale_(Margin);
    for (auto control = std::rbegin(Bar); control != std::rend(Bar) && control->rightAligned; ++control) {
        const int width = widthOf(*control);
        right -= width;
        MoveWindow(GetDlgItem(window_, control->id), right, top, width, height, TRUE);
        right -= scale_(Gap);
    }
    for (const Control& control : Bar) {
        if (control.rightAligned)
            break;
        const int width = widthOf(control);
        // A label sits on the buttons' middle line.
        const int labelHeight = control.text ? height : lineHeight(font_.get());
        MoveWindow(GetDlgItem(window_, control.id), left, top + (height - labelHeight) / 2, width,
                   labelHeight, TRUE);
        left += width + scale_(Gap);
    }
    const int pageTop = top + height + scale_(Margin);
    MoveWindow(GetDlgItem(window_, imgPage), 0, pageTop, client.right,
               std::max<int>(client.bottom - pageTop, 0), TRUE);
}

void PreviewWindow::turn(bool (PreviewNavigation::*step)()) {
    if ((navigation_.*step)())
        showPage();
}

void PreviewWindow::showPage() {
    SetDlgItemTextA(window_, lblPage, navigation_.pageText().c_str());
    SetDlgItemTextA(window_, lblZoom, (std::to_string(navigation_.zoomPercent()) + " %").c_str());
    const std::pair<int, bool> states[] = {{btnPrevious, navigation_.canGoBack()},
                                           {btnNext, navigation_.canGoForward()},
                                           {btnZoomOut, navigation_.canZoomOut()},
                                           {btnZoomIn, navigation_.canZoomIn()}};
    for (const auto& [id, enabled] : states) {
        const HWND button = GetDlgItem(window_, id);
        // A button about to be disabled hands the focus on, so that the keys keep working.
        if (!enabled && GetFocus() == button)
            SetFocus(GetNextDlgTabItem(window_, button, FALSE));
        EnableWindow(button, enabled);
    }
    const HWND view = GetDlgItem(window_, imgPage);
    if (pages_.empty()) {
        page_view::show(view, nullptr, 0);
    } else {
        const HDC screen = GetDC(nullptr);
        const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        page_view::show(view, &pages_[std::size_t(navigation_.pageIndex())],
                        dotsPerInch * navigation_.zoomPercent() / 100.0);
    }
    placeControls();
}

void PreviewWindow::btnSaveClick() {
    // Room for long names; the dialog reports a name that does not fit as a failure.
    std::string name(32768, '\0');
    const std::string filter = std::string(texts::PdfFilterName) + '\0' + "*" + texts::PdfExtension + '\0';
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = DWORD(name.size());
    dialog.lpstrDefExt = texts::PdfExtension + 1;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_OVERWRITEPROMPT |
                   OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&dialog))
        return;
    name.resize(name.find('\0'));
    saveAsPdf(name);
}

void PreviewWindow::saveAsPdf(const std::string& fileName) {
    try {
        preview::savePagesAsPdf(pages_, fileName);
    } catch (...) {
        showErrorBox(std::current_exception());
    }
}

LRESULT CALLBACK PreviewWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete self;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    runTrapped([&] { result = self->handleMessage(message, wParam, lParam); });
    return result;
}

LRESULT PreviewWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // From a button (BN_CLICKED), a key of the window (1) or the dialog keys (IDOK, IDCANCEL).
        if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == 1)
            handleCommand(LOWORD(wParam));
        return 0;
    case WM_SIZE:
        placeControls();
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel scrolls the page whichever control has the focus.
        return SendMessageA(GetDlgItem(window_, imgPage), message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
        return staticOnButtonFace(wParam);
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void PreviewWindow::handleCommand(int id) {
    switch (id) {
    case btnPrevious:
        turn(&PreviewNavigation::previousPage);
        break;
    case btnNext:
        turn(&PreviewNavigation::nextPage);
        break;
    case FirstPageKey:
        turn(&PreviewNavigation::firstPage);
        break;
    case LastPageKey:
        turn(&PreviewNavigation::lastPage);
        break;
    case btnZoomOut:
        turn(&PreviewNavigation::zoomOut);
        break;
    case btnZoomIn:
        turn(&PreviewNavigation::zoomIn);
        break;
    case btnSave:
        btnSaveClick();
        break;
    case IDOK:
        window_keys::pressFocusedButton(window_);
        break;
    case btnClose:
    case IDCANCEL:
        DestroyWindow(window_);
        break;
    default:
        break;
    }
}
