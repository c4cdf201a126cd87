#include "spooler_cups_connection.h"

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <sstream>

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
        throw SpoolerError("cannot reach the print server " + serverName_ + ": " + lastCupsError());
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
    return lastCupsError();
}

} // namespace korvane
