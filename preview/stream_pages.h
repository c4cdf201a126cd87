#pragma once

#include "page.h"
#include "render_settings.h"

#include <string_view>
#include <vector>

namespace korvane::preview {

// Every page a whole raw ESC/P stream prints, kept in memory for showing on screen.
std::vector<Page> pagesOfStream(std::string_view stream, const RenderSettings& settings = {});

} // namespace korvane::preview
