#pragma once

#include "win32/design_scale.h"

#include <optional>
#include <windows.h>

namespace korvane::win32::calculator_popup {

inline constexpr char ClassName[] = "TJvCalculator";

// Drops the calculator down below field, starting from start, and returns its accepted result
// (OK or Enter); nothing when it was closed otherwise (Esc, or a click elsewhere).
std::optional<double> show(HWND field, double start, HFONT font, const DesignScale& scale);

} // namespace korvane::win32::calculator_popup
