#pragma once

#include <string>
#include <string_view>

namespace korvane::test {

// The raw stream a job sends around its lines: ESC R 2, the mode's ESC ! n, then ESC ! 0 at the end.
inline std::string escpStream(int mode, std::string_view body) {
    using namespace std::string_literals;
    const char modeByte[] = {0, 1, 4, 5};
    return "\x1B\x52\x02\x1B\x21"s + modeByte[mode] + std::string(body) + "\x1B\x21"s + '\0';
}

} // namespace korvane::test
