#pragma once

#include "spooler_cups.h"

#include <chrono>
#include <string>

typedef struct _http_s http_t;

namespace korvane {

// The scheduler's reason for the last failed libcups call.
std::string lastCupsError();

// One connection to a CUPS scheduler on which no wait lasts for ever: either an exchange must end by
// a deadline, or a transfer fails once it has moved nothing for a while.
class CupsConnection {
public:
    // Throws SpoolerError with the reason when the scheduler cannot be reached within connectTimeout.
    CupsConnection(const CupsServerAddress& server, std::chrono::milliseconds connectTimeout);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    http_t* get() const { return http_; }

    // The exchanges from now on must end within this time, however many requests and waits they take.
    void limitExchange(std::chrono::milliseconds time);
    // From now on a wait fails once the scheduler has taken and sent nothing for this long.
    void limitStall(std::chrono::milliseconds time);

    // Why the last exchange failed: the connection's own error or silence, else the scheduler's answer.
    std::string failureReason() const;

private:
    std::string serverName_;
    http_t* http_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds limit_{};
    bool stallLimit_ = false;
};

} // namespace korvane
