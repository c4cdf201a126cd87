#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// A hidden folder of its own inside an output folder, where a job writes its files before they
// are published. It is locked while the job runs, so that a later job can tell it from one left by
// a job that was killed (clearStaleWorkFolders); whatever was not published goes with it. A signal
// that ends the program removes it too (removeWorkFolderForSignal). Throws SpoolerError.
class WorkFolder {
public:
    explicit WorkFolder(const std::string& folder);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Where the file of this name is written inside the work folder.
    std::string pathOf(std::string_view name) const;

    // Moves the file name, replacing what had the name target.
    void publishReplacing(std::string_view name, const std::string& target) const;

    // Moves the files names to STEM.EXTENSION for each "NAME" of the form "anything.EXTENSION", in
    // the folder of stem, never replacing a file: when one of the names is taken, all of them go
    // to STEM-2.EXTENSION instead, else STEM-3, ... Returns the stem chosen.
    std::string publishBeside(const std::vector<std::string>& names, const std::string& stem) const;

private:
    std::string path_;
    int lock_ = -1;
};

// Removes the work folders in folder that no running job holds: those of jobs that were killed.
// Only this user's own are touched; a folder that cannot be read is left alone.
void clearStaleWorkFolders(const std::string& folder) noexcept;

// Removes the work folder in use, if there is one. Async-signal-safe: for a signal handler that is
// about to end the program.
void removeWorkFolderForSignal() noexcept;

} // namespace korvane
