#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace korvane {

// Where FileSpooler collects a job's bytes. They reach the target only when delivered; a spool file
// destroyed before that leaves the target as it was. One implementation per platform.
class SpoolFile {
public:
    virtual ~SpoolFile() = default;

    virtual void write(std::string_view bytes) = 0;
    virtual void deliver() = 0;
};

// The target is a path, or "-" for standard output; throws SpoolerError when it cannot be written.
std::unique_ptr<SpoolFile> openSpoolFile(const std::string& target);

} // namespace korvane
