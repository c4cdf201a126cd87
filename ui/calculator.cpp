#include "ui/calculator.h"

#include <charconv>
#include <cmath>

namespace korvane::ui {
namespace {

constexpr char ErrorText[] = "Error";

// Not printf and strtod: they follow the C locale, which a toolkit may set to the user's.
std::string numberText(double value) {
    char text[32];
    // 15 significant digits hide the binary rounding of sums like 0.1 + 0.2.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
    return std::string(text, end);
}

double numberOf(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

Calculator::Calculator(double start) : entry_(numberText(start)) {}

double Calculator::result() const {
    return numberOf(entry_);
}

bool Calculator::finish() {
    applyPending();
    return entry_ != ErrorText;
}

bool Calculator::press(char key) {
    switch (key) {
    case 'C':
        entry_ = "0";
        accumulator_ = 0;
        pending_ = 0;
        startNewEntry_ = true;
        return true;
    case '<':
        if (!startNewEntry_)
            entry_.pop_back();
        if (entry_.empty() || entry_ == "-") {
            entry_ = "0";
            startNewEntry_ = true;
        }
        return true;
    case '=':
        applyPending();
        return true;
    case '+':
    case '-':
    case '*':
    case '/':
        applyPending();
        if (entry_ == ErrorText)
            return false;
        accumulator_ = numberOf(entry_);
        pending_ = key;
        return true;
    default:
        break;
    }
    const bool digit = key >= '0' && key <= '9';
    if (!digit && key != '.')
        return false;
    if (startNewEntry_ || entry_ == ErrorText)
        entry_ = key == '.' ? "0" : "";
    startNewEntry_ = false;
    if (key == '.' && entry_.find('.') != std::string::npos)
        return false;
    entry_ += key;
    return true;
}

void Calculator::applyPending() {
    startNewEntry_ = true;
    if (pending_ == 0 || entry_ == ErrorText)
        return;
    const double operand = numberOf(entry_);
    double value = accumulator_;
    switch (pending_) {
    case '+':
        value += operand;
        break;
    case '-':
        value -= operand;
        break;
    case '*':
        value *= operand;
        break;
    default:
        value /= operand;
        break;
    }
    pending_ = 0;
    entry_ = std::isfinite(value) ? numberText(value) : ErrorText;
}

} // namespace korvane::ui
