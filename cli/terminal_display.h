#pragma once

#include "printing/job_display.h"

#include <cstdio>
#include <string>

namespace korvane::cli {

// Shows a job on standard error: its messages, and, when that is a terminal, a progress line
// redrawn at page ends.
class TerminalDisplay final : public JobDisplay {
public:
    TerminalDisplay(std::FILE* stream, bool showProgress, std::string fileName);

    void setProgressMaximum(std::uint64_t maximum) override { maximum_ = maximum; }
    void setProgressPosition(std::uint64_t position) override { position_ = position; }
    std::uint64_t progressPosition() override { return position_; }
    void showPageCount(std::int64_t pages) override { pages_ = pages; }
    void processEvents() override;
    void showMessage(const std::string& text) override;

    std::int64_t pageCount() const { return pages_; }
    // Ends the progress line so that what follows starts on a line of its own.
    void finishProgress();

private:
    std::FILE* stream_;
    bool showProgress_;
    bool progressShown_ = false;
    std::string fileName_;
    std::uint64_t maximum_ = 0;
    std::uint64_t position_ = 0;
    std::int64_t pages_ = 0;
};

} // namespace korvane::cli
