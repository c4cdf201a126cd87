#include "win32/uAbout.h"

#include "ui/about_texts.h"
#include "win32/design_scale.h"
#include "win32/gdi_object.h"
#include "win32/link_label.h"
#include "win32/message_boxes.h"
#include "win32/message_pump.h"
#include "win32/resource_ids.h"
#include "window_class.h"

#include <algorithm>
#include <shellapi.h>
#include <stdexcept>
#include <vector>

using namespace korvane;
using namespace korvane::win32;

namespace {

constexpr DWORD BoxStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD BoxExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

std::wstring fromUtf8(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

// The logo at the given size, its white (the colour of its lower-left pixel) replaced by the
// button face, so that the panel shows through.
Bitmap logoPicture(int width, int height) {
    const Bitmap source(
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(KORVANE_BITMAP_LOGO),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!source)
        return nullptr;
    BITMAP size{};
    GetObjectA(source.get(), sizeof size, &size);
    const HDC screen = GetDC(nullptr);
    Bitmap picture(CreateCompatibleBitmap(screen, width, height));
    const HDC from = CreateCompatibleDC(screen);
    const HDC to = CreateCompatibleDC(screen);
    const HGDIOBJ oldFrom = SelectObject(from, source.get());
    const HGDIOBJ oldTo = SelectObject(to, picture.get());
    const RECT all{0, 0, width, height};
    FillRect(to, &all, GetSysColorBrush(COLOR_BTNFACE));
    const COLORREF transparent = GetPixel(from, 0, size.bmHeight - 1);
    TransparentBlt(to, 0, 0, width, height, from, 0, 0, size.bmWidth, size.bmHeight, transparent);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    return picture;
}

class AboutBox {
public:
    AboutBox(HWND owner, const ui::LinkOpener& openLink);
    ~AboutBox();
    AboutBox(const AboutBox&) = delete;
    AboutBox& operator=(const AboutBox&) = delete;

    void runModal();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND addControl(int id, const char* className, const char* text, DWORD style, const ui::Rect& design,
                    HFONT font);
    void createControls();
    void paintPanels();
    ui::Rect onPanel2(const ui::Rect& design) const;

    HWND owner_;
    ui::LinkOpener openLink_;
    Font font_ = createWindowFont();
    Font titleFont_ = createFont("Arial", 12, FW_BOLD, RUSSIAN_CHARSET);
    Font smallFont_ = createFont("MS Sans Serif", ui::AboutLayout::LegalNoticePointSize);
    DesignScale scale_{lineHeight(font_.get())};
    Bitmap logo_;
    HWND window_ = nullptr;
    bool ownerDisabled_ = false;
    bool closed_ = false;
};

void registerClass(WNDPROC windowProc) {
    if (!registerWindowClass({TfmAbout::ClassName, windowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)}))
        throw std::runtime_error("The About box's class cannot be registered");
}

AboutBox::AboutBox(HWND owner, const ui::LinkOpener& openLink) : owner_(owner), openLink_(openLink) {
    registerClass(windowProc);
    RECT frame{0, 0, scale_(ui::AboutLayout::ClientWidth), scale_(ui::AboutLayout::ClientHeight)};
    AdjustWindowRectEx(&frame, BoxStyle, FALSE, BoxExStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Centred on the desktop each time.
    window_ = CreateWindowExA(BoxExStyle, TfmAbout::ClassName, ui::about_texts::Caption, BoxStyle,
                              (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (!window_)
        throw std::runtime_error("The About box cannot be created");
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    try {
        createControls();
    } catch (...) {
        DestroyWindow(window_);
        throw;
    }
}

AboutBox::~AboutBox() {
    // The owner comes back before the box goes, so that it becomes the active window again.
    if (ownerDisabled_)
        EnableWindow(owner_, TRUE);
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

HWND AboutBox::addControl(int id, const char* className, const char* text, DWORD style,
                          const ui::Rect& design, HFONT font) {
    const HWND control =
        CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, scale_(design.left),
                        scale_(design.top), scale_(design.width), scale_(design.height), window_,
                        reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("A control of the About box cannot be created");
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

ui::Rect AboutBox::onPanel2(const ui::Rect& design) const {
    return {design.left + ui::AboutLayout::Panel2.left, design.top + ui::AboutLayout::Panel2.top,
            design.width, design.height};
}

void AboutBox::createControls() {
    using Layout = ui::AboutLayout;
    namespace texts = ui::about_texts;
    const auto sizeToText = [](HWND control, HFONT font, const std::wstring& text) {
        const HDC dc = GetDC(control);
        const HGDIOBJ previous = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
        SelectObject(dc, previous);
        ReleaseDC(control, dc);
        return size;
    };
    // Right-aligned labels keep their right edge whatever the width of their text.
    const auto rightAligned = [&](int id, const std::string& utf8, int right, int top) {
        const std::wstring text = fromUtf8(utf8);
        const HWND label = CreateWindowExW(
            0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_NOPREFIX, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
        if (!label)
            throw std::runtime_error("A label of the About box cannot be created");
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        const SIZE size = sizeToText(label, font_.get(), text);
        SetWindowPos(label, nullptr, scale_(right) - size.cx, scale_(top), size.cx, size.cy, SWP_NOZORDER);
    };

    const HWND image = addControl(TfmAbout::Image1, "STATIC", "", SS_BITMAP, Layout::Image1, font_.get());
    logo_ = logoPicture(scale_(Layout::Image1.width), scale_(Layout::Image1.height));
    SendMessageA(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_.get()));

    const HWND title = addControl(TfmAbout::Label2, "STATIC", texts::Product, SS_LEFT | SS_NOPREFIX,
                                  Layout::Label2, titleFont_.get());
    const SIZE titleSize = sizeToText(title, titleFont_.get(), fromUtf8(texts::Product));
    SetWindowPos(title, nullptr, 0, 0, titleSize.cx, titleSize.cy, SWP_NOMOVE | SWP_NOZORDER);
    rightAligned(TfmAbout::Label3, texts::VersionLine, Layout::Label3Right, Layout::Label3Top);
    rightAligned(TfmAbout::Label5, texts::RightsLine, Layout::Label5Right, Layout::Label5Top);
    addControl(TfmAbout::LegalNotice, "STATIC", texts::LegalNotice, SS_LEFT | SS_NOPREFIX,
               Layout::LegalNotice, smallFont_.get());

    int id = TfmAbout::JvLinkLabel2;
    for (const ui::AboutLink& link : ui::AboutLinks) {
        const ui::Rect& design = link.rect;
        const HWND label = link_label::create(window_, id++, ui::linkCaption(link),
                                              {scale_(design.left), scale_(design.top),
                                               scale_(design.right()), scale_(design.top + design.height)},
                                              [this](int, const std::string& linkText, const std::string&) {
                                                  ui::AboutLinkClick(openLink_, linkText);
                                              });
        if (!label)
            throw std::runtime_error("A link of the About box cannot be created");
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        // Grows past its designed size rather than cut off a prompt or an address in a wider font.
        const SIZE needed = link_label::textSize(label);
        SetWindowPos(label, nullptr, 0, 0, std::max<int>(scale_(design.width), needed.cx),
                     std::max<int>(scale_(design.height), needed.cy), SWP_NOMOVE | SWP_NOZORDER);
    }

    addControl(TfmAbout::btnClose, "BUTTON", texts::Ok, BS_PUSHBUTTON | WS_TABSTOP,
               onPanel2(Layout::btnClose), font_.get());
}

void AboutBox::paintPanels() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    for (const ui::Rect& panel : {ui::AboutLayout::Panel1, ui::AboutLayout::Panel2}) {
        RECT edge{scale_(panel.left), scale_(panel.top), scale_(panel.right()),
                  scale_(panel.top + panel.height)};
        DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    }
    EndPaint(window_, &paint);
}

void AboutBox::runModal() {
    if (owner_ && IsWindowEnabled(owner_)) {
        EnableWindow(owner_, FALSE);
        ownerDisabled_ = true;
    }
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    // OK is the only control that takes the focus, so Enter presses it.
    SetFocus(GetDlgItem(window_, TfmAbout::btnClose));
    runModalLoop([this] { return closed_; });
}

LRESULT CALLBACK AboutBox::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<AboutBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = 0;
    runTrapped([&] { result = self->handleMessage(message, wParam, lParam); });
    return result;
}

LRESULT AboutBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // btnCloseClick; Esc (IDCANCEL) closes nothing, as the box has no cancel button.
        if (LOWORD(wParam) == TfmAbout::btnClose && HIWORD(wParam) == BN_CLICKED)
            closed_ = true;
        return 0;
    case WM_CLOSE:
        closed_ = true;
        return 0;
    case WM_PAINT:
        paintPanels();
        return 0;
    case WM_CTLCOLORSTATIC:
        return staticOnButtonFace(wParam);
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

} // namespace

bool TfmAbout::openWithShell(const std::string& linkText) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", linkText.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

void TfmAbout::ShowAboutBox(HWND owner, const ui::LinkOpener& openLink) {
    AboutBox box(owner, openLink);
    box.runModal();
}
