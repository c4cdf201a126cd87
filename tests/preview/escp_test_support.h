#pragma once

#include "preview/escp_interpreter.h"
#include "preview/text_grid.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::preview {

// Raw bytes written as numbers and characters, so that no hex escape runs into the next letter.
inline std::string bytes(std::initializer_list<int> values) {
    std::string result;
    for (const int value : values) {
        result += static_cast<char>(value);
    }
    return result;
}

inline constexpr int ESC = 0x1B;

// The tables are chosen here, so that no test depends on the locale's OEM code page.
inline std::vector<Page> interpret(std::string_view stream, const InterpreterOptions& options = {
                                                                letterPaper(), CharacterTable::Pc437}) {
    std::vector<Page> pages;
    EscpInterpreter interpreter(options, [&](const Page& page) { pages.push_back(page); });
    interpreter.feed(stream);
    interpreter.finish();
    return pages;
}

} // namespace korvane::preview
