#pragma once

#include "printing/job_display.h"
#include "printing/job_settings.h"
#include "printing/spooler.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane::test {

// One log for spooler calls, settings reads and display updates, so tests can check their order.
using EventLog = std::vector<std::string>;

// A spooler that records every call; it can refuse the open or fail its n-th call of one kind.
class RecordingSpooler : public Spooler {
public:
    explicit RecordingSpooler(EventLog& log) : log_(log) {}

    // Makes the given call ("startDocument", "startPage", "write", "endPage", "endDocument") fail the
    // n-th time it is made (1 = the first).
    void failOn(std::string call, int occurrence = 1);
    void refuseOpen() { refuseOpen_ = true; }
    // The count that writes report; by default the number of bytes given.
    void reportWriteCount(std::uint32_t count) { reportedCount_ = count; }

    void openPrinter(const std::string& printerName) override;
    void startDocument(const std::string& documentName) override;
    void startPage() override;
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override;
    void endDocument() override;
    void cancelDocument() noexcept override;
    void closePrinter() noexcept override;
    std::vector<std::string> printerNames() override { return names; }

    std::vector<std::string> names;
    std::string openedPrinter;
    std::string documentName;
    std::string stream; // every byte written, in order

private:
    void record(const std::string& call, const std::string& entry);

    EventLog& log_;
    std::optional<std::string> failingCall_;
    int failingOccurrence_ = 0;
    std::map<std::string, int> callCounts_;
    bool refuseOpen_ = false;
    std::optional<std::uint32_t> reportedCount_;
};

// Settings with fixed defaults (as a fresh window has them) that log each read.
class RecordingSettings : public JobSettings {
public:
    explicit RecordingSettings(EventLog& log) : log_(log) {}

    std::string printer = "Printer";
    int mode = 0;
    bool convert = false;
    double lines = 66;
    bool automatic = true;
    double manualLength = 67;
    // When set, called before each read of convertToOem and may change the settings (a user at work).
    std::vector<bool> convertSequence;

    std::string printerName() override;
    int printMode() override;
    bool convertToOem() override;
    double pageLines() override;
    bool automaticFeed() override;
    double manualPageLength() override;

private:
    EventLog& log_;
    std::size_t convertReads_ = 0;
};

// A display that keeps what a window would show, logging page ends and messages.
class RecordingDisplay : public JobDisplay {
public:
    explicit RecordingDisplay(EventLog& log) : log_(log) {}

    std::optional<std::uint64_t> maximum;
    std::uint64_t position = 0;
    std::vector<std::uint64_t> positions;
    std::optional<std::int64_t> pageLabel;
    std::vector<std::string> messages;
    int eventRounds = 0;

    void setProgressMaximum(std::uint64_t value) override;
    void setProgressPosition(std::uint64_t value) override;
    std::uint64_t progressPosition() override { return position; }
    void showPageCount(std::int64_t pages) override;
    void processEvents() override;
    void showMessage(const std::string& text) override;

private:
    EventLog& log_;
};

} // namespace korvane::test
