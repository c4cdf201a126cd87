#pragma once

#include <string>

namespace korvane::ui {

// The number field's drop-down calculator without its window: digits, the four operations, =, C
// (clear) and < (backspace), working from left to right like a pocket calculator. Numbers are shown
// and read with a "." whatever the locale.
class Calculator {
public:
    explicit Calculator(double start);

    // One key: "0".."9", ".", "+", "-", "*", "/", "=", "C" or "<". False when it was refused (the
    // window beeps).
    bool press(char key);
    // Completes a pending operation, as accepting the result does; false when the result is not a
    // number (division by zero), which is then not taken.
    bool finish();

    const std::string& display() const { return entry_; }
    double result() const;

private:
    void applyPending();

    std::string entry_; // the number being typed, or the last result
    double accumulator_ = 0;
    char pending_ = 0; // the operation waiting for its second number
    bool startNewEntry_ = true;
};

} // namespace korvane::ui
