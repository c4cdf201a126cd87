#include "recording_job.h"

namespace korvane::test {

void RecordingSpooler::failOn(std::string call, int occurrence) {
    failingCall_ = std::move(call);
    failingOccurrence_ = occurrence;
}

void RecordingSpooler::record(const std::string& call, const std::string& entry) {
    log_.push_back(entry);
    if (++callCounts_[call] == failingOccurrence_ && failingCall_ == call) {
        log_.push_back(call + " failed");
        throw SpoolerError(call + " failed");
    }
}

void RecordingSpooler::openPrinter(const std::string& printerName) {
    log_.push_back("openPrinter " + printerName);
    if (refuseOpen_) {
        throw SpoolerError("no such printer");
    }
    openedPrinter = printerName;
}

void RecordingSpooler::startDocument(const std::string& name) {
    record("startDocument", "startDocument");
    documentName = name;
}

void RecordingSpooler::startPage() {
    record("startPage", "startPage");
}

std::uint32_t RecordingSpooler::writeBytes(std::string_view bytes) {
    record("write", "write " + std::string(bytes));
    stream.append(bytes);
    return reportedCount_.value_or(static_cast<std::uint32_t>(bytes.size()));
}

void RecordingSpooler::endPage() {
    record("endPage", "endPage");
}
void RecordingSpooler::endDocument() {
    record("endDocument", "endDocument");
}
void RecordingSpooler::cancelDocument() noexcept {
    log_.push_back("cancelDocument");
}
void RecordingSpooler::closePrinter() noexcept {
    log_.push_back("closePrinter");
}

std::string RecordingSettings::printerName() {
    log_.push_back("read printerName");
    return printer;
}

int RecordingSettings::printMode() {
    log_.push_back("read printMode");
    return mode;
}

bool RecordingSettings::convertToOem() {
    log_.push_back("read convertToOem");
    if (convertReads_ < convertSequence.size()) {
        convert = convertSequence[convertReads_];
    }
    ++convertReads_;
    return convert;
}

double RecordingSettings::pageLines() {
    log_.push_back("read pageLines");
    return lines;
}

bool RecordingSettings::automaticFeed() {
    log_.push_back("read automaticFeed");
    return automatic;
}

double RecordingSettings::manualPageLength() {
    log_.push_back("read manualPageLength");
    return manualLength;
}

void RecordingDisplay::setProgressMaximum(std::uint64_t value) {
    maximum = value;
}

void RecordingDisplay::setProgressPosition(std::uint64_t value) {
    position = value;
    positions.push_back(value);
}

void RecordingDisplay::showPageCount(std::int64_t pages) {
    pageLabel = pages;
    log_.push_back("showPageCount " + std::to_string(pages));
}

void RecordingDisplay::processEvents() {
    ++eventRounds;
    log_.push_back("processEvents");
}

void RecordingDisplay::showMessage(const std::string& text) {
    messages.push_back(text);
    log_.push_back("showMessage " + text);
}

} // namespace korvane::test
