#pragma once

#include "journal.h"

#include <filesystem>
#include <optional>
#include <string>

namespace korvane::watch {

// One watched folder: which of its files are jobs, and the moves of a job's file from the folder into
// the claim folder and on to printed/ or failed/, each recorded in the journal before it is made.
class WatchedFolder {
public:
    // Makes the claim folder, printed/ and failed/ when missing; throws std::filesystem::filesystem_error.
    WatchedFolder(std::filesystem::path folder, bool deletePrinted);

    const std::filesystem::path& path() const { return folder_; }
    Journal& journal() { return journal_; }
    std::filesystem::path claimedFile(const JournalEntry& entry) const { return journal_.claimedFile(entry); }

    // Names a writer uses while a file is unfinished, hidden names and the program's own folders are
    // no jobs.
    static bool isJobName(const std::string& name);

    // Moves the file into the claim folder; nothing when it is gone.
    std::optional<JournalEntry> claim(const std::string& name);
    // The file back where it came from, its entry closed; false (the entry kept for the next start)
    // when a new file of that name has arrived meanwhile.
    bool unclaim(const JournalEntry& entry);
    // Into printed/ (or removed with --delete), the entry closed.
    void finishPrinted(JournalEntry entry);
    // Into failed/ with NAME.reason beside it, the entry closed.
    void finishFailed(JournalEntry entry, const std::string& reason);

private:
    // name, else name-2, name-3, ... : the first that the folder does not hold.
    std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& name) const;

    std::filesystem::path folder_;
    bool deletePrinted_;
    Journal journal_;
};

} // namespace korvane::watch
