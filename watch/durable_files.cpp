#include "durable_files.h"

namespace korvane::watch {
namespace {

constexpr char UnfinishedExtension[] = ".new";

} // namespace

std::filesystem::path unfinishedWriteOf(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += UnfinishedExtension;
    return temporary;
}

bool isUnfinishedWrite(const std::filesystem::path& file) {
    return file.extension() == UnfinishedExtension;
}

} // namespace korvane::watch
