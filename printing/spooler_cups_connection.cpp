#include "spooler_cups_connection.h"

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <netdb.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvane {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait under a deadline looks at the clock.
constexpr double DeadlineCheckSeconds = 0.25;

// libcups asks this whenever a wait on the connection runs out; 1 waits on, 0 gives up.
int beforeDeadline(http_t*, void* deadline) {
    return Clock::now() < *static_cast<const Clock::time_point*>(deadline) ? 1 : 0;
}

std::string serverName(const CupsServerAddress& server) {
    return server.port == 0 ? server.host : server.host + ":" + std::to_string(server.port);
}

std::string inSeconds(std::chrono::milliseconds time) {
    std::ostringstream text;
    text << std::chrono::duration<double>(time).count()
         << (time == std::chrono::seconds(1) ? " second" : " seconds");
    return text.str();
}

// libcups words every failed connect as "Host is down", a closed port included. One plain connect
// finds the system's own reason.
std::string connectFailure(const CupsServerAddress& server, std::chrono::milliseconds timeout) {
    addrinfo* addresses = nullptr;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    sockaddr_un local{};
    addrinfo localAddress{};
    if (server.port == 0) {
        if (server.host.size() >= sizeof local.sun_path) {
            return std::strerror(ENAMETOOLONG);
        }
        local.sun_family = AF_UNIX;
        std::memcpy(local.sun_path, server.host.c_str(), server.host.size() + 1);
        localAddress = {0, AF_UNIX, SOCK_STREAM, 0, sizeof local, reinterpret_cast<sockaddr*>(&local), nullptr,
                        nullptr};
    } else if (const int error = getaddrinfo(server.host.c_str(), std::to_string(server.port).c_str(), &hints,
                                             &addresses);
               error != 0) {
        return gai_strerror(error);
    }
    int lastError = 0;
    for (const addrinfo* address = server.port == 0 ? &localAddress : addresses; address != nullptr;
         address = address->ai_next) {
        const int socket = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (socket < 0) {
            lastError = errno;
            continue;
        }
        const timeval limit{static_cast<time_t>(timeout.count() / 1000),
                            static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        lastError = ::connect(socket, address->ai_addr, address->ai_addrlen) == 0 ? 0 : errno;
        ::close(socket);
        if (lastError == 0) {
            break;
        }
    }
    if (addresses != nullptr) {
        freeaddrinfo(addresses);
    }
    if (lastError == EINPROGRESS || lastError == EAGAIN) {
        return "no answer within " + inSeconds(timeout);
    }
    // It answers now: whatever failed before has passed.
    return lastError == 0 ? lastCupsError() : std::strerror(lastError);
}

} // namespace

std::string lastCupsError() {
    const char* reason = cupsLastErrorString();
    return reason != nullptr && *reason != '\0' ? reason : ippErrorString(cupsLastError());
}

CupsConnection::CupsConnection(const CupsServerAddress& server, std::chrono::milliseconds connectTimeout)
    : serverName_(serverName(server)),
      http_(httpConnect2(server.host.c_str(), server.port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         static_cast<int>(connectTimeout.count()), nullptr)) {
    if (http_ == nullptr) {
        throw SpoolerError("cannot reach the print server " + serverName_ + ": " + connectFailure(server, connectTimeout));
    }
}

CupsConnection::~CupsConnection() {
    httpClose(http_);
}

void CupsConnection::limitExchange(std::chrono::milliseconds time) {
    limit_ = time;
    stallLimit_ = false;
    deadline_ = Clock::now() + time;
    httpSetTimeout(http_, DeadlineCheckSeconds, beforeDeadline, &deadline_);
}

void CupsConnection::limitStall(std::chrono::milliseconds time) {
    limit_ = time;
    stallLimit_ = true;
    // A deadline already passed: the first wait that runs its full time gives up.
    deadline_ = Clock::time_point::min();
    httpSetTimeout(http_, std::chrono::duration<double>(time).count(), beforeDeadline, &deadline_);
}

std::string CupsConnection::failureReason() const {
    const int error = httpError(http_);
    if (error == ETIMEDOUT) {
        return "the print server " + serverName_ +
               (stallLimit_ ? " took nothing of the job for " : " did not answer within ") +
               inSeconds(limit_);
    }
    if (error != 0) {
        return "the connection to the print server " + serverName_ + " failed: " + std::strerror(error);
    }
    // A connection the server closed leaves no error of its own behind; libcups then reports the
    // last request's success, or errno 0.
    if (cupsLastError() <= IPP_STATUS_OK_CONFLICTING || lastCupsError() == std::strerror(0)) {
        return "the print server " + serverName_ + " closed the connection";
    }
    return lastCupsError();
}

} // namespace korvane
