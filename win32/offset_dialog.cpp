#include "win32/offset_dialog.h"

#include "ui/offset_field.h"
#include "ui/preview_texts.h"
#include "win32/design_scale.h"
#include "win32/message_boxes.h"
#include "win32/message_pump.h"
#include "win32/window_class.h"

#include <stdexcept>
#include <string>

namespace korvane::win32::offset_dialog {
namespace {

namespace texts = ui::texts;

constexpr DWORD BoxStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD BoxExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Design pixels.
constexpr int ClientWidth = 252;
constexpr int ClientHeight = 112;
struct Place {
    int left, top, width, height;
};
constexpr Place LabelX{12, 15, 90, 13}, FieldX{110, 12, 130, 21};
constexpr Place LabelY{12, 45, 90, 13}, FieldY{110, 42, 130, 21};
constexpr Place OkButton{84, 78, 75, 25}, CancelButton{165, 78, 75, 25};

std::string localeInfo(LCTYPE type, const char* fallback) {
    char text[16] = {};
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text);
    return length > 1 ? std::string(text) : std::string(fallback);
}

std::string windowText(HWND window) {
    std::string text(std::size_t(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(window, text.data(), int(text.size()))));
    return text;
}

class OffsetBox {
public:
    OffsetBox(HWND owner, double x, double y);
    ~OffsetBox();
    OffsetBox(const OffsetBox&) = delete;
    OffsetBox& operator=(const OffsetBox&) = delete;

    std::optional<std::pair<double, double>> run();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND addControl(int id, const char* className, const char* text, DWORD style, const Place& place,
                    DWORD exStyle = 0);
    void accept();

    HWND owner_;
    ui::NumberFormat format_{localeInfo(LOCALE_SDECIMAL, "."), localeInfo(LOCALE_STHOUSAND, ",")};
    Font font_ = createWindowFont();
    DesignScale scale_{lineHeight(font_.get())};
    HWND window_ = nullptr;
    bool ownerDisabled_ = false;
    bool done_ = false;
    std::optional<std::pair<double, double>> answer_;
};

OffsetBox::OffsetBox(HWND owner, double x, double y) : owner_(owner) {
    if (!registerWindowClass({ClassName, windowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)}))
        throw std::runtime_error("The print offset box's class cannot be registered");
    RECT frame{0, 0, scale_(ClientWidth), scale_(ClientHeight)};
    AdjustWindowRectEx(&frame, BoxStyle, FALSE, BoxExStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    window_ = CreateWindowExA(BoxExStyle, ClassName, texts::OffsetCaption, BoxStyle,
                              (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, owner, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (!window_)
        throw std::runtime_error("The print offset box cannot be created");
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    try {
        // Each label's access key moves the focus to the field after it.
        constexpr DWORD label = SS_LEFT;
        constexpr DWORD field = ES_AUTOHSCROLL | WS_TABSTOP;
        addControl(Label1, "STATIC", texts::OffsetRight, label, LabelX);
        addControl(edtOffsetX, "EDIT", ui::offsetText(x, format_).c_str(), field, FieldX, WS_EX_CLIENTEDGE);
        addControl(Label2, "STATIC", texts::OffsetDown, label, LabelY);
        addControl(edtOffsetY, "EDIT", ui::offsetText(y, format_).c_str(), field, FieldY, WS_EX_CLIENTEDGE);
        addControl(IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, OkButton);
        addControl(IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, CancelButton);
    } catch (...) {
        DestroyWindow(window_);
        throw;
    }
}

OffsetBox::~OffsetBox() {
    // The owner comes back before the box goes, so that it becomes the active window again.
    if (ownerDisabled_)
        EnableWindow(owner_, TRUE);
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

HWND OffsetBox::addControl(int id, const char* className, const char* text, DWORD style, const Place& place,
                           DWORD exStyle) {
    const HWND control =
        CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, scale_(place.left),
                        scale_(place.top), scale_(place.width), scale_(place.height), window_,
                        reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("A control of the print offset box cannot be created");
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return control;
}

std::optional<std::pair<double, double>> OffsetBox::run() {
    if (owner_ && IsWindowEnabled(owner_)) {
        EnableWindow(owner_, FALSE);
        ownerDisabled_ = true;
    }
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    const HWND first = GetDlgItem(window_, edtOffsetX);
    SetFocus(first);
    SendMessageA(first, EM_SETSEL, 0, -1);
    runModalLoop([this] { return done_; });
    return answer_;
}

void OffsetBox::accept() {
    std::pair<double, double> offset;
    for (const auto& [id, value] :
         {std::pair{edtOffsetX, &offset.first}, std::pair{edtOffsetY, &offset.second}}) {
        const HWND field = GetDlgItem(window_, id);
        const std::optional<double> read = ui::offsetValue(windowText(field), format_);
        if (!read) {
            showMessage(ui::offsetInvalidText());
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, 0, -1);
            return;
        }
        *value = *read;
    }
    answer_ = offset;
    done_ = true;
}

LRESULT CALLBACK OffsetBox::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<OffsetBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = 0;
    runTrapped([&] { result = self->handleMessage(message, wParam, lParam); });
    return result;
}

LRESULT OffsetBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // OK and Enter accept; Cancel and Esc close.
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED)
            accept();
        else if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED)
            done_ = true;
        return 0;
    case WM_CLOSE:
        done_ = true;
        return 0;
    case WM_CTLCOLORSTATIC:
        return staticOnButtonFace(wParam);
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

} // namespace

std::optional<std::pair<double, double>> ask(HWND owner, double x, double y) {
    OffsetBox box(owner, x, y);
    return box.run();
}

} // namespace korvane::win32::offset_dialog
