#include "stream_cutter.h"

#include "job_log.h"

#include <algorithm>
#include <unistd.h>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view PartPrefix = ".stream-";
constexpr char FormFeed = '\x0C';

std::string timestamp() {
    return formatLocalTime("%Y%m%d-%H%M%S");
}

} // namespace

StreamCutter::StreamCutter(std::string source, fs::path folder, std::chrono::milliseconds idle)
    : source_(std::move(source)), folder_(std::move(folder)), idle_(idle) {}

void StreamCutter::recoverUnfinished() {
    for (const auto& file : fs::directory_iterator(folder_)) {
        const std::string name = file.path().filename().string();
        if (name.rfind(PartPrefix, 0) == 0 && file.is_regular_file() && file.file_size() > 0) {
            renameDurably(file.path(), folder_ / ("stream-" + timestamp() + "-recovered-" +
                                                  name.substr(PartPrefix.size())));
        } else if (name.rfind(PartPrefix, 0) == 0) {
            removeDurably(file.path());
        }
    }
}

void StreamCutter::run() {
    StreamInput input(source_);
    std::string bytes;
    for (;;) {
        switch (input.read(bytes, idleLimit())) {
        case StreamInput::Got::Bytes:
            take(bytes);
            break;
        case StreamInput::Got::Idle:
        case StreamInput::Got::WriterGone:
            cut();
            break;
        case StreamInput::Got::End:
            cut();
            return;
        }
    }
}

std::optional<std::chrono::milliseconds> StreamCutter::idleLimit() const {
    if (!job_) {
        return std::nullopt;
    }
    return endsWithFormFeed_ ? std::max(idle_ / 10, std::chrono::milliseconds(100)) : idle_;
}

void StreamCutter::take(const std::string& bytes) {
    if (bytes.empty()) {
        return;
    }
    if (!job_) {
        jobFile_ = folder_ /
                   (std::string(PartPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++sequence_));
        job_ = std::make_unique<GrowingFile>(jobFile_);
    }
    job_->append(bytes);
    endsWithFormFeed_ = bytes.back() == FormFeed;
}

void StreamCutter::cut() {
    if (!job_) {
        return;
    }
    job_->finish();
    job_.reset();
    endsWithFormFeed_ = false;
    renameDurably(jobFile_, folder_ / ("stream-" + timestamp() + "-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(sequence_) + ".txt"));
}

} // namespace korvane::watch
