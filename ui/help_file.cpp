#include "ui/help_file.h"

namespace korvane::ui {

std::string helpFileFor(const std::string& programFile) {
#ifdef _WIN32
    constexpr char FolderEnds[] = "\\/:";
#else
    constexpr char FolderEnds[] = "/";
#endif
    const std::size_t nameStart = programFile.find_last_of(FolderEnds) + 1; // npos + 1 is 0
    const std::size_t dot = programFile.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    return (hasExtension ? programFile.substr(0, dot) : programFile) + ".chm";
}

} // namespace korvane::ui
