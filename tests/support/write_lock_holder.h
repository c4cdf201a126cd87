#pragma once

#include <string>
#include <sys/types.h>

namespace korvane::test {

// Another process that holds a file open for writing, with a write lock on all of it, until
// this object is destroyed.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::string& fileName);
    ~WriteLockHolder();
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;

    void release();

private:
    pid_t child_ = -1;
    int releasePipe_ = -1;
};

} // namespace korvane::test
