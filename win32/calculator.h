#pragma once

#include <string>

namespace korvane::win32 {

// The number field's drop-down calculator without its window: digits, the four operations, =,
// C (clear) and < (backspace), working from left to right like a pocket calculator.
class Calculator {
public:
    explicit Calculator(double start);

    // One key: "0".."9", ".", "+", "-", "*", "/", "=", "C" or "<". False when it was refused.
    bool press(char key);
    // Completes a pending operation; false when the result is not a number (division by zero).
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

} // namespace korvane::win32
