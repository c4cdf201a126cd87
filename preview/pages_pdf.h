#pragma once

#include "page.h"

#include <string>
#include <vector>

namespace korvane::preview {

// Writes pages into one PDF file, with the renderer's font and text; the file appears under its name
// only when complete. Throws RenderError when it cannot be written.
void savePagesAsPdf(const std::vector<Page>& pages, const std::string& target);

} // namespace korvane::preview
