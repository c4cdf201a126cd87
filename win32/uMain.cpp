#include "win32/uMain.h"

#include "preview/stream_pages.h"
#include "ui/main_texts.h"
#include "win32/calc_edit.h"
#include "win32/fitting_combo.h"
#include "win32/html_help_win32.h"
#include "win32/link_label.h"
#include "win32/main_controls.h"
#include "win32/message_boxes.h"
#include "win32/message_pump.h"
#include "win32/offset_dialog.h"
#include "win32/preview_window.h"
#include "win32/printer_menu.h"
#include "win32/resource_ids.h"
#include "win32/speed_button.h"
#include "win32/uAbout.h"
#include "win32/window_keys.h"
#include "window_class.h"

#include <algorithm>
#include <commctrl.h>
#include <commdlg.h>
#include <cstdint>
#include <stdexcept>
#include <vector>

using namespace korvane;
using namespace korvane::win32;

namespace {

RECT bounds(const ui::Rect& rect) {
    return {rect.left, rect.top, rect.right(), rect.top + rect.height};
}

Icon loadIcon(int id, int size) {
    return Icon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                              size, size, LR_DEFAULTCOLOR)));
}

// A push button's picture: the icon at size pixels, then gap transparent pixels that the button draws
// no caption over. A button centres picture and caption as one and sets them only a pixel apart.
Icon buttonPicture(int id, int size, int gap) {
    const Icon icon = loadIcon(id, size);
    ICONINFO parts{};
    if (!icon || !GetIconInfo(icon.get(), &parts))
        return nullptr;
    const Bitmap iconMask(parts.hbmMask), iconColours(parts.hbmColor);
    const int width = size + gap;
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // The icon's own pixels, and its mask as black (shown) and white (clear) pixels.
    std::vector<std::uint32_t> iconPixels(std::size_t(size * size)), iconClear(iconPixels.size());
    const HDC screen = GetDC(nullptr);
    const int rows =
        GetDIBits(screen, iconColours.get(), 0, UINT(size), iconPixels.data(), &format, DIB_RGB_COLORS);
    const int maskRows =
        GetDIBits(screen, iconMask.get(), 0, UINT(size), iconClear.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    format.bmiHeader.biWidth = width;
    void* pixels = nullptr;
    const Bitmap colours(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (rows != size || maskRows != size || !colours)
        return nullptr;
    // An icon with an alpha channel is transparent by it, else by its mask; the wider picture keeps
    // both, and is clear beyond the icon (mask bit 1).
    const bool alpha =
        std::any_of(iconPixels.begin(), iconPixels.end(), [](std::uint32_t pixel) { return pixel >> 24; });
    auto* picture = static_cast<std::uint32_t*>(pixels);
    std::fill_n(picture, width * size, 0);
    const int maskStride = (width + 15) / 16 * 2;
    std::vector<BYTE> mask(std::size_t(maskStride * size), 0xFF);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t at = std::size_t(y * size + x);
            const bool shown = alpha ? (iconPixels[at] >> 24) != 0 : (iconClear[at] & 0xFFFFFF) == 0;
            if (!shown)
                continue;
            picture[y * width + x] = alpha ? iconPixels[at] : iconPixels[at] | 0xFF000000;
            mask[std::size_t(y * maskStride + x / 8)] &= BYTE(~(0x80 >> (x % 8)));
        }
    }
    const Bitmap maskBitmap(CreateBitmap(width, size, 1, 1, mask.data()));
    ICONINFO padded{TRUE, 0, 0, maskBitmap.get(), colours.get()};
    return Icon(CreateIconIndirect(&padded));
}

std::string windowText(HWND window) {
    std::string text(std::size_t(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(window, text.data(), int(text.size()))));
    return text;
}

void registerClass(WNDPROC windowProc) {
    const HINSTANCE program = GetModuleHandleA(nullptr);
    const auto smallIcon = static_cast<HICON>(
        LoadImageA(program, MAKEINTRESOURCEA(KORVANE_ICON_WINDOW), IMAGE_ICON, 16, 16, LR_SHARED));
    if (!registerWindowClass({TfmMain::ClassName, windowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                              LoadIconA(program, "MAINICON"), smallIcon}))
        throw std::runtime_error("The main window's class cannot be registered");
}

// Room beside a drop-down list's entry for the list's borders and the entry's own margins, in design pixels.
constexpr int ModeListMargins = 10;
// The Print and Exit pictures' size, and their gap to the caption, in design pixels.
constexpr int ButtonPictureSize = 16;
constexpr int ButtonPictureGap = 4;

constexpr DWORD WindowStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

} // namespace

TfmMain::TfmMain(Spooler& spooler, ui::LinkOpener openLink, PrinterPreferencesStore preferences,
                 ui::MainPresenter::PageSpoolerFactory makePageSpooler)
    : presenter_(*this, spooler, std::move(preferences), std::move(makePageSpooler)),
      openLink_(openLink ? std::move(openLink) : TfmAbout::openWithShell), font_(createWindowFont()),
      scale_(lineHeight(font_.get())) {
    registerClass(windowProc);
    layout_ = ui::scaled(ui::MainLayout{}, scale_.factor());
    RECT frame{0, 0, scale_(ui::MainLayout::ClientWidth), scale_(ui::MainLayout::ClientHeight)};
    AdjustWindowRectEx(&frame, WindowStyle, FALSE, WindowExStyle);
    window_ = CreateWindowExA(WindowExStyle, ClassName, ui::texts::MainCaption, WindowStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_)
        throw std::runtime_error("The main window cannot be created");
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    createControls();
    printer_menu::attach(cmbPrinters, presenter_);
    // Nothing is selected yet: the items' states come as the menu drops down.
    printer_menu::addToSystemMenu(window_, presenter_.printerMenu());
}

TfmMain::~TfmMain() {
    if (IsWindow(window_)) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

HWND TfmMain::createControl(int id, const char* className, const char* text, DWORD style, DWORD exStyle) {
    const ui::Rect& rect = layout_.*ui::MainLayout::Controls[std::size_t(id - main_controls::Label3)].rect;
    const HWND control = CreateWindowExA(
        exStyle, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top, rect.width, rect.height,
        window_, reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    if (!control)
        throw std::runtime_error(std::string("The control ") +
                                 ui::MainLayout::Controls[std::size_t(id - main_controls::Label3)].name +
                                 " cannot be created");
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return control;
}

void TfmMain::createControls() {
    namespace id = main_controls;
    namespace texts = ui::texts;
    // Labels take the width of their text in the window's font; controls move right where a label
    // would otherwise run into them.
    const HFONT font = font_.get();
    layout_.Label3.width = textExtent(font, texts::Label3).cx;
    layout_.Label1.width = textExtent(font, texts::Label1).cx;
    layout_.Label2.width = textExtent(font, texts::Label2).cx;
    layout_.Label4.width = textExtent(font, texts::Label4).cx;
    layout_.Label5.width = textExtent(font, texts::Label5).cx;
    layout_.lblPage.width = textExtent(font, texts::InitialPageCount).cx;
    ui::keepLabelGaps(layout_, scale_(ui::MainLayout::LabelGap));

    constexpr DWORD label = SS_LEFT | SS_NOPREFIX;
    // Created in the order of the tab stops: the dialog keys follow the creation order.
    Label3 = createControl(id::Label3, "STATIC", texts::Label3, label);
    cmbPrinters = createControl(id::cmbPrinters, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    JvLinkLabel2 = link_label::create(
        window_, id::JvLinkLabel2, texts::JvLinkLabel2, bounds(layout_.JvLinkLabel2),
        [this](int, const std::string&, const std::string&) { presenter_.JvLinkLabel2LinkClick(); });
    SendMessageA(JvLinkLabel2, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    Label1 = createControl(id::Label1, "STATIC", texts::Label1, label);
    cmbModes = createControl(id::cmbModes, "COMBOBOX", "",
                             CBS_DROPDOWNLIST | fitting_combo::Style | WS_VSCROLL | WS_TABSTOP);
    int widestMode = 0;
    for (const char* mode : texts::PrintModes) {
        SendMessageA(cmbModes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
        widestMode = std::max<int>(widestMode, textExtent(font, mode).cx);
    }
    SendMessageA(cmbModes, CB_SETCURSEL, 0, 0);
    // The box keeps its right edge, so its list drops down wider where an entry would be cut off.
    SendMessageA(cmbModes, CB_SETDROPPEDWIDTH, WPARAM(widestMode + scale_(ModeListMargins)), 0);
    Label2 = createControl(id::Label2, "STATIC", texts::Label2, label);
    edtPage1 = calc_edit::create(window_, id::edtPage1, texts::InitialPageLines, bounds(layout_.edtPage1),
                                 font, scale_);
    chkFeed =
        createControl(id::chkFeed, "BUTTON", texts::chkFeed, BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP);
    SendMessageA(chkFeed, BM_SETCHECK, BST_CHECKED, 0);
    edtPage2 = calc_edit::create(window_, id::edtPage2, texts::InitialManualPageLength,
                                 bounds(layout_.edtPage2), font, scale_);
    EnableWindow(edtPage2, FALSE);
    chkAnsiOem = createControl(id::chkAnsiOem, "BUTTON", texts::chkAnsiOem,
                               BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP);
    SendMessageA(chkAnsiOem, BM_SETCHECK, BST_CHECKED, 0);
    Label4 = createControl(id::Label4, "STATIC", texts::Label4, label);
    edtFileName = createControl(id::edtFileName, "EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED,
                                WS_EX_CLIENTEDGE);

    openFolderIcon_ = loadIcon(KORVANE_ICON_OPEN_FOLDER, 16);
    helpIcon_ = loadIcon(KORVANE_ICON_HELP, 16);
    printerIcon_ = buttonPicture(KORVANE_ICON_PRINTER, scale_(ButtonPictureSize), scale_(ButtonPictureGap));
    exitIcon_ = buttonPicture(KORVANE_ICON_EXIT, scale_(ButtonPictureSize), scale_(ButtonPictureGap));
    btnFile =
        speed_button::create(window_, id::btnFile, openFolderIcon_.get(), false, bounds(layout_.btnFile));

    pb = createControl(id::pb, PROGRESS_CLASSA, "", 0);
    SendMessageA(pb, PBM_SETRANGE32, 0, barMaximum_);
    SendMessageA(pb, PBM_SETPOS, 0, 0);
    SendMessageA(pb, PBM_SETSTEP, 1, 0);

    Label5 = createControl(id::Label5, "STATIC", texts::Label5, label);
    lblPage = createControl(id::lblPage, "STATIC", texts::InitialPageCount, label);
    btnHelp = speed_button::create(window_, id::btnHelp, helpIcon_.get(), true, bounds(layout_.btnHelp));
    btnPrint = createControl(id::btnPrint, "BUTTON", texts::btnPrint, BS_PUSHBUTTON | WS_TABSTOP);
    SendMessageA(btnPrint, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(printerIcon_.get()));
    btnClose = createControl(id::btnClose, "BUTTON", texts::btnClose, BS_PUSHBUTTON | WS_TABSTOP);
    SendMessageA(btnClose, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(exitIcon_.get()));
}

void TfmMain::FormCreate(const std::string& programFile, const std::vector<std::string>& arguments) {
    presenter_.FormCreate(programFile, arguments);
}

void TfmMain::show() {
    RECT frame;
    GetWindowRect(window_, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetFocus(cmbPrinters);
}

LRESULT CALLBACK TfmMain::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TfmMain*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = 0;
    runTrapped([&] { result = self->handleMessage(message, wParam, lParam); });
    return result;
}

LRESULT TfmMain::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        handleCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_MEASUREITEM: {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Sent while cmbModes is being made: it takes the heights of cmbPrinters, a plain list.
        if (item.CtlType == ODT_COMBOBOX && item.CtlID == UINT(main_controls::cmbModes)) {
            fitting_combo::measure(item, cmbPrinters);
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType == ODT_COMBOBOX && item.CtlID == UINT(main_controls::cmbModes)) {
            fitting_combo::draw(item);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        // Labels, check boxes and the disabled fields on the window's own button face.
        return staticOnButtonFace(wParam, IsWindowEnabled(reinterpret_cast<HWND>(lParam)) ? COLOR_WINDOWTEXT
                                                                                          : COLOR_GRAYTEXT);
    case WM_ACTIVATE:
        // Like a dialog, the window gives the focus back to the control that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(window_, focus))
                focused_ = focus;
        } else if (focused_ && IsWindow(focused_) && IsWindowEnabled(focused_)) {
            SetFocus(focused_);
        }
        return 0;
    case WM_INITMENUPOPUP:
        if (HIWORD(lParam))
            printer_menu::updateSystemMenu(window_, presenter_.printerMenu());
        break;
    case WM_SYSCOMMAND:
        if (const auto command = printer_menu::systemCommand(wParam)) {
            presenter_.printerMenuClick(*command);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (presenter_.requestClose())
            DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void TfmMain::handleCommand(int id, int notification) {
    namespace control = main_controls;
    if (id == IDOK) {
        window_keys::pressFocusedButton(window_);
        return;
    }
    if (notification != BN_CLICKED)
        return;
    switch (id) {
    case control::chkFeed:
        presenter_.chkFeedClick();
        break;
    case control::btnFile:
        presenter_.btnFileClick();
        break;
    case control::btnPrint:
        presenter_.btnPrintClick();
        break;
    case control::btnHelp:
        presenter_.btnHelpClick();
        break;
    case control::btnClose:
        presenter_.btnCloseClick();
        break;
    default:
        break;
    }
}

void TfmMain::addPrinters(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        SendMessageA(cmbPrinters, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void TfmMain::selectPrinter(int index) {
    SendMessageA(cmbPrinters, CB_SETCURSEL, WPARAM(index), 0);
}

std::string TfmMain::selectedPrinter() {
    const LRESULT index = SendMessageA(cmbPrinters, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return {};
    const LRESULT length = SendMessageA(cmbPrinters, CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length == CB_ERR)
        return {};
    std::string name(std::size_t(length) + 1, '\0');
    const LRESULT copied =
        SendMessageA(cmbPrinters, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(name.data()));
    name.resize(copied == CB_ERR ? 0 : std::size_t(copied));
    return name;
}

int TfmMain::selectedMode() {
    const LRESULT index = SendMessageA(cmbModes, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : int(index);
}

bool TfmMain::isFeedTicked() {
    return SendMessageA(chkFeed, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool TfmMain::isAnsiOemTicked() {
    return SendMessageA(chkAnsiOem, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

double TfmMain::pageLinesValue() {
    return calc_edit::value(edtPage1);
}

double TfmMain::manualPageLengthValue() {
    return calc_edit::value(edtPage2);
}

void TfmMain::setManualPageLengthEnabled(bool enabled) {
    EnableWindow(edtPage2, enabled);
}

std::string TfmMain::fileName() {
    return windowText(edtFileName);
}

void TfmMain::setFileName(const std::string& name) {
    SetWindowTextA(edtFileName, name.c_str());
}

void TfmMain::showProgress(int position, int maximum) {
    if (maximum != barMaximum_) {
        barMaximum_ = maximum;
        SendMessageA(pb, PBM_SETRANGE32, 0, maximum);
    }
    SendMessageA(pb, PBM_SETPOS, WPARAM(position), 0);
}

void TfmMain::showPageCount(const std::string& text) {
    // Digits share one width, so the label needs a new size only when the count gains a digit.
    if (text.size() != std::size_t(GetWindowTextLengthA(lblPage))) {
        const SIZE size = textExtent(font_.get(), text.c_str());
        SetWindowPos(lblPage, nullptr, 0, 0, size.cx, layout_.lblPage.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowTextA(lblPage, text.c_str());
    UpdateWindow(lblPage);
}

void TfmMain::processEvents() {
    processWaitingMessages();
}

void TfmMain::showMessage(const std::string& text) {
    win32::showMessage(text);
}

void TfmMain::showErrorBox(const std::string& text) {
    win32::showErrorText(text);
}

std::optional<std::string> TfmMain::runOpenDialog() {
    // Room for long names; the dialog reports a name that does not fit as a failure.
    std::string name(32768, '\0');
    const std::string filter =
        std::string(ui::texts::OpenFilterName) + '\0' + ui::texts::OpenFilterPattern + '\0';
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = DWORD(name.size());
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!GetOpenFileNameA(&dialog))
        return std::nullopt;
    name.resize(name.find('\0'));
    return name;
}

void TfmMain::showHelp(const std::string& helpFile) {
    html_help_win32::displayTopic(helpFile);
}

void TfmMain::showAboutBox() {
    TfmAbout::ShowAboutBox(window_, openLink_);
}

void TfmMain::closeWindow() {
    PostMessageA(window_, WM_CLOSE, 0, 0);
}

bool TfmMain::canShowPreview() {
    return true;
}

void TfmMain::showPreview(const std::string& stream) {
    PreviewWindow::open(preview::pagesOfStream(stream), window_);
}

std::optional<std::pair<double, double>> TfmMain::runOffsetDialog(double x, double y) {
    return offset_dialog::ask(window_, x, y);
}
