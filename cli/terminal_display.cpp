#include "terminal_display.h"

namespace korvane::cli {

TerminalDisplay::TerminalDisplay(std::FILE* stream, bool showProgress, std::string fileName)
    : stream_(stream), showProgress_(showProgress), fileName_(std::move(fileName)) {}

void TerminalDisplay::processEvents() {
    if (!showProgress_) {
        return;
    }
    const unsigned percent = maximum_ == 0 ? 100u : static_cast<unsigned>(position_ * 100 / maximum_);
    std::fprintf(stream_, "\r%s: %3u%% (%llu of %llu bytes), page %lld", fileName_.c_str(), percent,
                 static_cast<unsigned long long>(position_), static_cast<unsigned long long>(maximum_),
                 static_cast<long long>(pages_));
    std::fflush(stream_);
    progressShown_ = true;
}

void TerminalDisplay::showMessage(const std::string& text) {
    finishProgress();
    std::fprintf(stream_, "korvane-print: %s\n", text.c_str());
}

void TerminalDisplay::finishProgress() {
    if (progressShown_) {
        std::fputc('\n', stream_);
        progressShown_ = false;
    }
}

} // namespace korvane::cli
