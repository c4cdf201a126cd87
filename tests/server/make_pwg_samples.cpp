// Writes the PWG raster sample files that ipptool's ipp-everywhere.test prints, beside a copy of
// that test and the tests it includes:
//   korvane-pwg-samples IPPTOOL_DIR OUT_DIR RESOLUTION,... TYPE,...
// e.g. /usr/share/cups/ipptool out 180 black-1,sgray-8. ipptool opens every file the test names
// when it reads the test; only those of the printer's resolutions and types are sent, so only
// those get pages, the others are left empty.
#include "pwg_raster_writer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

using korvane::test::RasterPage;

std::set<std::string> listOf(const std::string& text) {
    std::set<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) {
        items.insert(item);
    }
    return items;
}

// Text-like lines on a page: six lines an inch, words of dark dots inside margins of half an inch.
int textDarkness(int x, int y, int dpi, int width, int height) {
    const int margin = dpi / 2;
    if (x < margin || y < margin || x >= width - margin || y >= height - margin) {
        return 0;
    }
    const bool inLine = (y * 6 / dpi) % 2 == 0 && (y * 12 / dpi) % 2 == 0;
    const bool inWord = (x * 10 / dpi) % 7 != 6;
    return inLine && inWord ? 255 : 0;
}

// A photograph stand-in: a ramp from light to dark with a dark disc in the middle.
int pictureDarkness(int x, int y, int width, int height) {
    const double dx = x - width / 2.0;
    const double dy = y - height / 2.0;
    if (std::hypot(dx, dy) < std::min(width, height) / 4.0) {
        return 230;
    }
    return (x + y) * 255 / (width + height);
}

std::vector<RasterPage> pagesFor(const std::string& document, int dpi, const std::string& type) {
    const bool picture = document.find(".jpg-4x6") != std::string::npos;
    const bool a4 = document.find("-a4") != std::string::npos;
    const double widthInches = picture ? 4 : a4 ? 210 / 25.4 : 8.5;
    const double heightInches = picture ? 6 : a4 ? 297 / 25.4 : 11;
    const int width = static_cast<int>(widthInches * dpi);
    const int height = static_cast<int>(heightInches * dpi);
    RasterPage page{width, height, dpi, dpi, type, {}};
    if (picture) {
        page.darkness = [=](int x, int y) { return pictureDarkness(x, y, width, height); };
    } else {
        page.darkness = [=](int x, int y) { return textDarkness(x, y, dpi, width, height); };
    }
    const int count = document.starts_with("document-") ? 3 : 1;
    return std::vector<RasterPage>(static_cast<std::size_t>(count), page);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s IPPTOOL_DIR OUT_DIR RESOLUTION,... TYPE,...\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path source = argv[1];
    const fs::path out = argv[2];
    const std::set<std::string> resolutions = listOf(argv[3]);
    const std::set<std::string> types = listOf(argv[4]);
    try {
        fs::create_directories(out);
        for (const char* test : {"ipp-everywhere.test", "ipp-2.0.test", "ipp-1.1.test"}) {
            fs::copy_file(source / test, out / test, fs::copy_options::overwrite_existing);
        }
        std::ifstream test(source / "ipp-everywhere.test");
        const std::regex fileLine(
            R"(^\s*FILE\s+(pwg-raster-samples-(\d+)dpi/([a-z0-9-]+)/(.+)-\3-\2dpi\.pwg)\s*$)");
        std::set<std::string> written;
        for (std::string line; std::getline(test, line);) {
            std::smatch match;
            if (!std::regex_match(line, match, fileLine) || !written.insert(match[1]).second) {
                continue;
            }
            const fs::path target = out / match[1].str();
            fs::create_directories(target.parent_path());
            if (resolutions.contains(match[2]) && types.contains(match[3])) {
                std::string type = match[3];
                type[type.find('-')] = '_'; // black-1 names the raster type black_1
                korvane::test::writePwgRaster(target.string(), pagesFor(match[4], std::stoi(match[2]), type));
            } else {
                std::ofstream(target.string(), std::ios::trunc);
            }
        }
        std::printf("%zu sample files in %s\n", written.size(), out.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
