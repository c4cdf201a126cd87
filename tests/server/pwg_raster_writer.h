#pragma once

#include <functional>
#include <string>

namespace korvane::test {

// A page for a PWG raster file: its size in dots, its resolution, its raster type ("black_1",
// "sgray_8", "srgb_8", "cmyk_8", "srgb_16") and the darkness of each dot, 0 white to 255 black.
struct RasterPage {
    int width = 0;
    int height = 0;
    int xDpi = 0;
    int yDpi = 0;
    std::string type = "black_1";
    std::function<int(int x, int y)> darkness;
};

// Writes pages as one PWG raster file (libcups' writer); throws std::runtime_error when it cannot.
void writePwgRaster(const std::string& fileName, const std::vector<RasterPage>& pages);

} // namespace korvane::test
