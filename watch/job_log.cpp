#include "job_log.h"

#include <chrono>
#include <ctime>

namespace korvane::watch {

std::string formatLocalTime(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, format, &parts));
}

std::string printableName(const std::string& name) {
    std::string shown = name;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return shown;
}

void JobLog::job(const std::string& file, const std::string& printer, const std::string& result) {
    std::fprintf(errorStream_, "%s %s on %s: %s\n", formatLocalTime("%Y-%m-%d %H:%M:%S").c_str(),
                 printableName(file).c_str(), printableName(printer).c_str(), printableName(result).c_str());
    std::fflush(errorStream_);
}

void JobLog::note(const std::string& text) {
    std::fprintf(errorStream_, "korvane-watch: %s\n", printableName(text).c_str());
    std::fflush(errorStream_);
}

} // namespace korvane::watch
