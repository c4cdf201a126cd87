#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvane::watch {

// How far a claimed file has come. Each step is on the disk before the next one starts.
enum class EntryState {
    Claimed,   // about to be moved into the claim folder, or moved there; nothing sent yet
    Sending,   // the spooler has a job for it (jobId, 0 for a spooler that numbers none)
    Confirmed, // the spooler confirmed the whole job
    Failed,    // it cannot be printed (reason); it goes to failed/
};

struct JournalEntry {
    std::uint64_t number = 0; // order of arrival, and the claimed file's name in the claim folder
    std::string name;         // the file's name in the watched folder
    EntryState state = EntryState::Claimed;
    std::string printer;
    std::int64_t jobId = 0;
    std::string reason;
};

// The write-ahead journal of one watched folder, kept in its claim folder FOLDER/.korvane: one small
// file per claimed file (N.entry beside the claimed file N), replaced whole and synced at each step,
// removed once the file has left the claim folder.
class Journal {
public:
    // Creates the claim folder when it is missing, and drops what a crash left half-written;
    // throws std::filesystem::filesystem_error.
    explicit Journal(const std::filesystem::path& folder);

    const std::filesystem::path& claimFolder() const { return claimFolder_; }
    std::filesystem::path claimedFile(const JournalEntry& entry) const;

    // The entries left by an earlier run, oldest first; throws std::runtime_error for one it cannot
    // read, rather than guess what became of its file.
    std::vector<JournalEntry> unfinished() const;
    // A new entry in state Claimed for name, recorded.
    JournalEntry open(const std::string& name);
    void record(const JournalEntry& entry);
    void close(const JournalEntry& entry);

private:
    std::filesystem::path entryFile(std::uint64_t number) const;

    std::filesystem::path claimFolder_;
    std::uint64_t next_ = 1;
};

// The entry's text, and back; parseEntry throws std::runtime_error for text it cannot read.
std::string entryText(const JournalEntry& entry);
JournalEntry parseEntry(const std::string& text);

} // namespace korvane::watch
