#include "win32/main_controls.h"

#include "ui/main_layout.h"

namespace korvane::win32::main_controls {

int idOf(std::string_view name) {
    const auto& controls = ui::MainLayout::Controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name == name)
            return Label3 + int(i);
    }
    return 0;
}

} // namespace korvane::win32::main_controls
