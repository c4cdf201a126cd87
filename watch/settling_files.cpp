#include "settling_files.h"

#include "writer_check.h"

#include <algorithm>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

// A file a writer still holds open is looked at again this often.
constexpr std::chrono::milliseconds WriterRecheck(100);

} // namespace

bool SettlingFiles::refresh(Followed& followed, Clock::time_point now) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(followed.path, error);
    if (error || !fs::is_regular_file(status)) {
        return false;
    }
    const std::uintmax_t size = fs::file_size(followed.path, error);
    const fs::file_time_type modified = fs::last_write_time(followed.path, error);
    if (error) {
        return false;
    }
    if (size != followed.size || modified != followed.modified) {
        followed.size = size;
        followed.modified = modified;
        followed.stableSince = now;
    }
    return true;
}

void SettlingFiles::notice(std::size_t folder, const fs::path& path, Clock::time_point now) {
    auto found = files_.find(path);
    if (found == files_.end()) {
        Followed followed{{folder, path.filename().string(), arrivals_}, path, 0, {}, now, now};
        if (!refresh(followed, now)) {
            return;
        }
        followed.stableSince = now;
        followed.checkAt = now + settle_;
        ++arrivals_;
        files_.emplace(path, std::move(followed));
        return;
    }
    if (!refresh(found->second, now)) {
        files_.erase(found);
        return;
    }
    found->second.checkAt = found->second.stableSince + settle_;
}

std::optional<ArrivedFile> SettlingFiles::takeReady(Clock::time_point now) {
    std::optional<ArrivedFile> ready;
    for (auto it = files_.begin(); it != files_.end();) {
        Followed& followed = it->second;
        if (followed.checkAt > now) {
            ++it;
            continue;
        }
        if (!refresh(followed, now)) {
            it = files_.erase(it);
            continue;
        }
        if (now - followed.stableSince < settle_) {
            followed.checkAt = followed.stableSince + settle_;
        } else if (hasWriter(followed.path)) {
            followed.checkAt = now + std::min<Clock::duration>(settle_, WriterRecheck);
        } else if (!ready || followed.file.arrival < ready->arrival) {
            ready = followed.file;
        }
        ++it;
    }
    if (ready) {
        files_.erase(std::find_if(files_.begin(), files_.end(), [&](const auto& item) {
            return item.second.file.arrival == ready->arrival;
        }));
    }
    return ready;
}

std::optional<Clock::time_point> SettlingFiles::nextCheck() const {
    std::optional<Clock::time_point> next;
    for (const auto& [path, followed] : files_) {
        if (!next || followed.checkAt < *next) {
            next = followed.checkAt;
        }
    }
    return next;
}

} // namespace korvane::watch
