#include "text_grid.h"

#include <algorithm>
#include <map>

namespace korvane::preview {

std::vector<std::string> textGrid(const Page& page, GridCell cell) {
    // row -> column -> character
    std::map<std::int32_t, std::map<std::int32_t, char32_t>> cells;
    for (const Glyph& glyph : page.glyphs) {
        const std::int32_t column = (glyph.x - page.printLeft) / cell.width;
        char32_t& code = cells[glyph.y / cell.height][std::max(column, 0)];
        if (code == 0 || glyph.code != U' ') {
            code = glyph.code;
        }
    }
    std::vector<std::string> lines;
    for (const auto& [row, columns] : cells) {
        std::string line;
        std::int32_t next = 0;
        for (const auto& [column, code] : columns) {
            line.append(static_cast<std::size_t>(column - next), ' ');
            appendUtf8(line, code);
            next = column + 1;
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        lines.resize(static_cast<std::size_t>(row) + 1);
        lines.back() = std::move(line);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

void appendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace korvane::preview
