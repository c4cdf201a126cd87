#include "watched_folder.h"

#include "crash_point.h"
#include "durable_files.h"

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

WatchedFolder::WatchedFolder(fs::path folder, bool deletePrinted)
    : folder_(std::move(folder)), deletePrinted_(deletePrinted), journal_(folder_) {
    fs::create_directory(folder_ / "printed");
    fs::create_directory(folder_ / "failed");
}

bool WatchedFolder::isJobName(const std::string& name) {
    return !name.empty() && name.front() != '.' && !endsWith(name, ".tmp") && !endsWith(name, ".part") &&
           name != "printed" && name != "failed";
}

std::optional<JournalEntry> WatchedFolder::claim(const std::string& name) {
    JournalEntry entry = journal_.open(name);
    crashPoint("before-claim");
    try {
        renameDurably(folder_ / name, claimedFile(entry));
    } catch (const fs::filesystem_error& error) {
        journal_.close(entry);
        if (error.code() == std::errc::no_such_file_or_directory) {
            return std::nullopt;
        }
        throw;
    }
    crashPoint("after-claim");
    return entry;
}

bool WatchedFolder::unclaim(const JournalEntry& entry) {
    try {
        renameDurably(claimedFile(entry), folder_ / entry.name);
    } catch (const fs::filesystem_error& error) {
        if (error.code() == std::errc::file_exists) {
            return false;
        }
        if (error.code() != std::errc::no_such_file_or_directory) {
            throw;
        }
    }
    journal_.close(entry);
    return true;
}

void WatchedFolder::finishPrinted(JournalEntry entry) {
    if (entry.state != EntryState::Confirmed) {
        entry.state = EntryState::Confirmed;
        journal_.record(entry);
    }
    // A file already moved (before a crash) has no claimed file left.
    if (fs::exists(claimedFile(entry))) {
        if (deletePrinted_) {
            removeDurably(claimedFile(entry));
        } else {
            renameDurably(claimedFile(entry), freeName(folder_ / "printed", entry.name));
        }
    }
    journal_.close(entry);
}

void WatchedFolder::finishFailed(JournalEntry entry, const std::string& reason) {
    if (entry.state != EntryState::Failed) {
        entry.state = EntryState::Failed;
        entry.reason = reason;
        journal_.record(entry);
    }
    if (fs::exists(claimedFile(entry))) {
        const fs::path target = freeName(folder_ / "failed", entry.name);
        writeDurably(target.string() + ".reason", entry.reason + "\n");
        renameDurably(claimedFile(entry), target);
    }
    journal_.close(entry);
}

fs::path WatchedFolder::freeName(const fs::path& folder, const std::string& name) const {
    const fs::path plain(name);
    fs::path candidate = folder / plain;
    for (int number = 2; fs::exists(fs::symlink_status(candidate)); ++number) {
        candidate =
            folder / (plain.stem().string() + "-" + std::to_string(number) + plain.extension().string());
    }
    return candidate;
}

} // namespace korvane::watch
