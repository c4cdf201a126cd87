#pragma once

#include "printing/job_display.h"
#include "terminal_display.h"

#include <cstdio>
#include <string>

namespace korvane::watch {

// The watcher's log on standard error: one line per job (time, file, printer, result) and its
// notes. File names come from outside: control characters in them are shown as '?', so that no name
// can forge a line or drive the terminal.
class JobLog {
public:
    explicit JobLog(std::FILE* errorStream) : errorStream_(errorStream) {}

    void job(const std::string& file, const std::string& printer, const std::string& result);
    void note(const std::string& text);

    std::FILE* stream() const { return errorStream_; }

private:
    std::FILE* errorStream_;
};

// What one job shows: its progress on the terminal, its page count, and its message kept for the log.
class WatchDisplay final : public JobDisplay {
public:
    WatchDisplay(std::FILE* stream, bool showProgress, const std::string& fileName)
        : progress_(stream, showProgress, fileName) {}

    void setProgressMaximum(std::uint64_t maximum) override { progress_.setProgressMaximum(maximum); }
    void setProgressPosition(std::uint64_t position) override { progress_.setProgressPosition(position); }
    std::uint64_t progressPosition() override { return progress_.progressPosition(); }
    void showPageCount(std::int64_t pages) override { progress_.showPageCount(pages); }
    void processEvents() override { progress_.processEvents(); }
    void showMessage(const std::string& text) override { message_ = text; }

    std::int64_t pageCount() const { return progress_.pageCount(); }
    const std::string& message() const { return message_; }
    void finishProgress() { progress_.finishProgress(); }

private:
    cli::TerminalDisplay progress_;
    std::string message_;
};

// The local time now, as strftime writes it with format (at most 31 characters).
std::string formatLocalTime(const char* format);

// name with its control characters as '?'.
std::string printableName(const std::string& name);

} // namespace korvane::watch
