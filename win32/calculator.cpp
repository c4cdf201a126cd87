#include "win32/calculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvane::win32 {
namespace {

constexpr char ErrorText[] = "Error";

std::string numberText(double value) {
    // 15 significant digits hide the binary rounding of sums like 0.1 + 0.2.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

double numberOf(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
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

} // namespace korvane::win32
