#include "journaling_spooler.h"

#include "crash_point.h"

namespace korvane::watch {
namespace {

// The recovery tests stop the program here, once the spooler has surely been sent part of the job (the
// CUPS back end sends in 64 KiB pieces).
constexpr std::uint64_t MidUploadBytes = 160 * 1024;

} // namespace

void JournalingSpooler::record(EntryState state) {
    entry_.state = state;
    try {
        journal_.record(entry_);
    } catch (const std::exception& error) {
        throw SpoolerError(std::string("cannot write the journal: ") + error.what());
    }
}

void JournalingSpooler::startDocument(const std::string&) {
    spooler_.startDocument(entry_.name);
    entry_.printer = printer_;
    entry_.jobId = spooler_.documentJobId();
    record(EntryState::Sending);
    written_ = 0;
}

std::uint32_t JournalingSpooler::writeBytes(std::string_view bytes) {
    const std::uint32_t count = spooler_.writeBytes(bytes);
    if (written_ < MidUploadBytes && written_ + bytes.size() >= MidUploadBytes) {
        crashPoint("mid-upload");
    }
    written_ += bytes.size();
    return count;
}

void JournalingSpooler::endDocument() {
    spooler_.endDocument();
    crashPoint("after-upload");
    record(EntryState::Confirmed);
}

} // namespace korvane::watch
