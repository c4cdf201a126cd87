#include "work_folder.h"

#include "spooler.h"

#include <filesystem>
#include <random>
#include <windows.h>

namespace korvane {
namespace {

// Windows gives no lock that outlives nothing but the process here; stale folders are left alone.
std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

} // namespace

WorkFolder::WorkFolder(const std::string& folder) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = folder + "/.korvane-job-" + std::to_string(random() % 1000000);
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    throw SpoolerError(folder + ": cannot make a work folder");
}

WorkFolder::~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string WorkFolder::pathOf(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

void WorkFolder::publishReplacing(std::string_view name, const std::string& target) const {
    if (!MoveFileExA(pathOf(name).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        throw SpoolerError(target + ": cannot be written");
    }
}

std::string WorkFolder::publishBeside(const std::vector<std::string>& names, const std::string& stem) const {
    for (int number = 1; number <= 10000; ++number) {
        const std::string candidate = number == 1 ? stem : stem + "-" + std::to_string(number);
        std::size_t moved = 0;
        while (moved < names.size() &&
               MoveFileExA(pathOf(names[moved]).c_str(), (candidate + extensionOf(names[moved])).c_str(), 0)) {
            ++moved;
        }
        if (moved == names.size()) {
            return candidate;
        }
        for (std::size_t back = 0; back < moved; ++back) {
            MoveFileExA((candidate + extensionOf(names[back])).c_str(), pathOf(names[back]).c_str(), 0);
        }
    }
    throw SpoolerError(stem + ": no free name");
}

void clearStaleWorkFolders(const std::string&) noexcept {}

void removeWorkFolderForSignal() noexcept {}

} // namespace korvane
