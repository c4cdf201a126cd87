#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace korvane::preview {

enum RenderExit { RenderSuccess = 0, RenderFailed = 1, RenderUsageFailed = 2 };

// The whole korvane-render run; messages go to errorStream, help and version to outputStream.
int runKorvaneRender(const std::vector<std::string>& arguments, std::FILE* outputStream,
                     std::FILE* errorStream);

} // namespace korvane::preview
