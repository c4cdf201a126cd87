#include "printing/spooler_file.h"
#include "win32/calc_edit.h"
#include "win32/calculator_popup.h"
#include "win32/design_scale.h"
#include "win32/main_controls.h"
#include "win32/window_fixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>

namespace korvane::test {
namespace {

namespace id = win32::main_controls;

std::string localeInfo(LCTYPE type) {
    char text[16] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text);
    return text;
}

// Writes a text with the user's separators: D stands for the decimal separator, T for the
// thousands separator, C and P for what the comma and point keys enter (the decimal separator,
// unless the key is the thousands separator).
std::string withSeparators(std::string_view pattern) {
    const std::string decimal = localeInfo(LOCALE_SDECIMAL), thousands = localeInfo(LOCALE_STHOUSAND);
    const std::string comma = thousands == "," ? thousands : decimal;
    const std::string point = thousands == "." ? thousands : decimal;
    std::string text;
    for (const char c : pattern) {
        text += c == 'D'   ? decimal
                : c == 'T' ? thousands
                : c == 'C' ? comma
                : c == 'P' ? point
                           : std::string(1, c);
    }
    return text;
}

class NumberFieldTest : public WindowTest {
protected:
    void SetUp() override {
        openWindow(spooler);
        field = control(id::edtPage1);
        focus(id::edtPage1);
    }

    void setText(std::string_view pattern) { SetWindowTextA(field, withSeparators(pattern).c_str()); }
    std::string text() const { return textOf(field); }
    void type(char c) { SendMessageA(field, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1); }
    void putOnClipboard(const std::string& text) {
        ASSERT_TRUE(OpenClipboard(window->handle()));
        EmptyClipboard();
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        SetClipboardData(CF_TEXT, memory);
        CloseClipboard();
    }
    std::pair<DWORD, DWORD> selection() const {
        DWORD start = 0, end = 0;
        SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    FileSpooler spooler;
    HWND field = nullptr;
};

// One key typed into the focused field: its text (written as for withSeparators), the selection
// (-1: the end of the text), the key, and the text afterwards.
struct TypedKey {
    const char* name;
    const char* before;
    int selectionStart;
    int selectionEnd;
    char key; // 'T' types the thousands separator
    const char* after;
};

void PrintTo(const TypedKey& typed, std::ostream* out) {
    *out << typed.name;
}

class NumberFieldTypingTest : public NumberFieldTest, public ::testing::WithParamInterface<TypedKey> {};

TEST_P(NumberFieldTypingTest, AcceptsOnlyKeysThatKeepANumber) {
    const TypedKey& typed = GetParam();
    setText(typed.before);
    const int length = int(text().size());
    SendMessageA(field, EM_SETSEL, WPARAM(typed.selectionStart < 0 ? length : typed.selectionStart),
                 LPARAM(typed.selectionEnd < 0 ? length : typed.selectionEnd));
    const std::string key = typed.key == 'T' ? withSeparators("T") : std::string(1, typed.key);
    type(key[0]);
    EXPECT_EQ(text(), withSeparators(typed.after));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NumberFieldTypingTest,
    ::testing::Values(TypedKey{"DigitAtTheEnd", "66", -1, -1, '7', "667"},
                      TypedKey{"LetterRefused", "66", -1, -1, 'x', "66"},
                      TypedKey{"SecondDecimal", "66D5", -1, -1, '1', "66D51"},
                      TypedKey{"ThirdDecimalRefused", "66D51", -1, -1, '2', "66D51"},
                      TypedKey{"DigitBeforeTheDecimals", "66D51", 0, 0, '9', "966D51"},
                      TypedKey{"PointEntersTheDecimalSeparator", "66", -1, -1, '.', "66P"},
                      TypedKey{"CommaEntersTheDecimalSeparator", "66", -1, -1, ',', "66C"},
                      TypedKey{"SecondDecimalSeparatorRefused", "1D5", -1, -1, '.', "1D5"},
                      TypedKey{"ThousandsSeparatorTaken", "66", -1, -1, 'T', "66T"},
                      TypedKey{"MinusFirst", "", 0, 0, '-', "-"},
                      TypedKey{"MinusAfterDigitsRefused", "5", -1, -1, '-', "5"},
                      TypedKey{"ReplacesTheSelection", "66", 0, -1, '1', "1"},
                      TypedKey{"ReplacingDecimalsWithALetterRefused", "66D51", 3, 5, 'x', "66D51"}),
    [](const ::testing::TestParamInfo<TypedKey>& info) { return std::string(info.param.name); });

// The value is read from the text as it is now, thousands separators ignored.
// The drop-down button draws a black arrow; the field's own painting must not cover it.
TEST_F(NumberFieldTest, TheButtonStaysDrawnAfterTheFieldRepaints) {
    const auto arrowOf = [this](int field) {
        pump();
        return darkPixelsOf(GetDlgItem(control(field), win32::calc_edit::ButtonId));
    };
    EXPECT_GT(arrowOf(id::edtPage1), 0) << "with the focus";
    focus(id::chkFeed);
    EXPECT_GT(arrowOf(id::edtPage1), 0) << "once the focus has left";
    press(id::chkFeed);
    EXPECT_GT(arrowOf(id::edtPage2), 0) << "once enabled";
    press(id::chkFeed);
    EXPECT_GT(arrowOf(id::edtPage2), 0) << "once disabled";
}

TEST_F(NumberFieldTest, TheValueIsTheTextReadAfresh) {
    const struct {
        const char* text;
        double value;
    } readings[] = {{"12D5", 12.5}, {"", 0}, {"-", 0}, {"1T234D5", 1234.5}, {"-0D5", -0.5}};
    for (const auto& reading : readings) {
        SCOPED_TRACE(reading.text);
        setText(reading.text);
        EXPECT_DOUBLE_EQ(window->pageLinesValue(), reading.value);
    }
}

TEST_F(NumberFieldTest, WithoutTheFocusTheValueShowsWithThousandsSeparatorsWhereTheyFit) {
    // Wide enough for the separators.
    const RECT designed = rectInParent(field);
    SetWindowPos(field, nullptr, 0, 0, 4 * (designed.right - designed.left), designed.bottom - designed.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    setText("1234D5");
    focus(id::cmbModes);
    EXPECT_EQ(text(), withSeparators("1T234D5"));
    focus(id::edtPage1);
    EXPECT_EQ(text(), withSeparators("1234D5"));

    setText("");
    focus(id::cmbModes);
    EXPECT_EQ(text(), "0");
    focus(id::edtPage1);
    EXPECT_EQ(text(), "");
}

// Without the focus, a value too wide even without separators ends in an ellipsis rather than show
// digits that read as another number; it keeps its value, and with the focus it is edited whole.
TEST_F(NumberFieldTest, AValueTooWideForTheFieldIsVisiblyCutAndKeepsItsValue) {
    const struct {
        const char* typed;
        double value;
    } cases[] = {{"1234D5", 1234.5}, {"1234567D25", 1234567.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        focus(id::edtPage1);
        setText(c.typed);
        focus(id::cmbModes);
        const std::string shown = text();
        EXPECT_EQ(shown.back(), '\x85'); // the ellipsis of the ANSI code pages used here
        EXPECT_EQ(withSeparators(c.typed).rfind(shown.substr(0, shown.size() - 1), 0), 0u);
        EXPECT_DOUBLE_EQ(win32::calc_edit::value(field), c.value);
        focus(id::edtPage1);
        EXPECT_EQ(text(), withSeparators(c.typed));
    }
}

TEST_F(NumberFieldTest, EscRestoresTheValueLastReadSelected) {
    SendMessageA(field, EM_SETSEL, 2, 2);
    type('7');
    ASSERT_EQ(text(), "667");
    postKey(field, VK_ESCAPE);
    pump();
    EXPECT_EQ(text(), "66");
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 2}));
    EXPECT_TRUE(IsWindow(window->handle()));
}

TEST_F(NumberFieldTest, APasteThatIsNoNumberIsRefusedAndTheTextComesBackSelected) {
    SendMessageA(field, EM_SETSEL, 0, -1);
    putOnClipboard("abc");
    SendMessageA(field, WM_PASTE, 0, 0);
    EXPECT_EQ(text(), "66");
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 2}));

    putOnClipboard(withSeparators("12D5"));
    SendMessageA(field, WM_PASTE, 0, 0);
    EXPECT_EQ(text(), withSeparators("12D5"));
}

TEST_F(NumberFieldTest, TheCalculatorsResultBecomesTheValueOnlyWhenAccepted) {
    const auto calculate = [&](std::string keys, WPARAM closingKey) {
        watch.respond = [=, this](HWND shown) {
            if (classOf(shown) != win32::calculator_popup::ClassName)
                return;
            watch.respond = nullptr;
            for (const char key : keys)
                PostMessageA(shown, WM_CHAR, WPARAM(key), 1);
            postKey(shown, closingKey);
        };
    };

    calculate("2*3", VK_ESCAPE);
    PostMessageA(field, WM_SYSKEYDOWN, VK_DOWN, LPARAM(1) << 29); // Alt+Down
    pump();
    EXPECT_EQ(text(), "66");

    calculate("2*3", VK_RETURN);
    PostMessageA(field, WM_SYSKEYDOWN, VK_DOWN, LPARAM(1) << 29);
    pump();
    EXPECT_EQ(text(), "6");

    // The button at the field's right edge drops it down as well.
    const HWND button = GetDlgItem(field, win32::calc_edit::ButtonId);
    ASSERT_NE(button, nullptr);
    RECT bounds, fieldClient;
    GetClientRect(button, &bounds);
    GetClientRect(field, &fieldClient);
    // At the right edge, 21 pixels wide at the design's font, scaled with the rest.
    const auto font = reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0));
    EXPECT_EQ(rectInParent(button).right, fieldClient.right);
    EXPECT_EQ(bounds.right, win32::DesignScale(win32::lineHeight(font))(win32::calc_edit::ButtonWidth));
    calculate("C7+1", VK_RETURN);
    clickAt(button, bounds.right / 2, bounds.bottom / 2);
    pump();
    EXPECT_EQ(text(), "8");
}

} // namespace
} // namespace korvane::test
