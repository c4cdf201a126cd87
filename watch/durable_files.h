#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace korvane::watch {

// File operations that are on the disk when they return, so that a crash or a power cut right after
// finds them done. Each throws std::filesystem::filesystem_error when it fails.

// Replaces file with bytes at once: a reader sees the old content or the new, never a mix.
void writeDurably(const std::filesystem::path& file, std::string_view bytes);
// What writeDurably writes first, beside file, and then renames over it; one found later is a write
// that a crash cut short, and never took effect.
std::filesystem::path unfinishedWriteOf(const std::filesystem::path& file);
bool isUnfinishedWrite(const std::filesystem::path& file);
// Renames from to to; fails, leaving both alone, when to exists.
void renameDurably(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes file; a file already gone counts as removed.
void removeDurably(const std::filesystem::path& file);

// A file made anew and written piece by piece as its bytes come; on the disk once finish returns.
class GrowingFile {
public:
    explicit GrowingFile(const std::filesystem::path& file);
    ~GrowingFile(); // closes the file as it stands
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    void append(std::string_view bytes);
    // Syncs and closes the file.
    void finish();

private:
    struct Handle;
    std::filesystem::path file_;
    std::unique_ptr<Handle> handle_;
};

} // namespace korvane::watch
