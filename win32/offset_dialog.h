#pragma once

#include <optional>
#include <utility>
#include <windows.h>

// The print offset box: how far a printer's pages move right and down, in millimetres, to line up with
// pre-printed forms. OK takes the fields only when each holds such an offset (ui::offsetValue);
// otherwise it says what it takes and leaves the box open.
namespace korvane::win32::offset_dialog {

inline constexpr char ClassName[] = "TfmOffset";
enum Id : int { Label1 = 100, edtOffsetX, Label2, edtOffsetY };

// Modal to owner; the confirmed pair, or nothing when cancelled.
std::optional<std::pair<double, double>> ask(HWND owner, double x, double y);

} // namespace korvane::win32::offset_dialog
