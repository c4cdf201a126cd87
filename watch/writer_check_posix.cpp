#include "writer_check.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace korvane::watch {

bool hasWriter(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false; // unreadable: the job will say why
    }
    const bool refused = ::fcntl(descriptor, F_SETLEASE, F_RDLCK) != 0;
    const bool writerOpen = refused && errno == EAGAIN;
    if (!refused) {
        ::fcntl(descriptor, F_SETLEASE, F_UNLCK);
    }
    ::close(descriptor);
    return writerOpen;
}

} // namespace korvane::watch
