#include "write_lock_holder.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane::test {

WriteLockHolder::WriteLockHolder(const std::string& fileName) {
    int ready[2];
    int hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) {
        throw std::runtime_error("pipe");
    }
    child_ = ::fork();
    if (child_ < 0) {
        throw std::runtime_error("fork");
    }
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        const int descriptor = ::open(fileName.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const char status = descriptor >= 0 && ::fcntl(descriptor, F_SETLK, &lock) == 0 ? 'L' : 'E';
        (void)!::write(ready[1], &status, 1);
        char ignored;
        (void)!::read(hold[0], &ignored, 1); // until the parent closes its end
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    releasePipe_ = hold[1];
    char status = 'E';
    const bool answered = ::read(ready[0], &status, 1) == 1;
    ::close(ready[0]);
    if (!answered || status != 'L') {
        release();
        throw std::runtime_error("the other process could not lock " + fileName);
    }
}

WriteLockHolder::~WriteLockHolder() {
    release();
}

void WriteLockHolder::release() {
    if (releasePipe_ >= 0) {
        ::close(releasePipe_);
        releasePipe_ = -1;
    }
    if (child_ > 0) {
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }
}

} // namespace korvane::test
