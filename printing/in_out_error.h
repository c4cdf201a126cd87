#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvane {

// A refusal by the file system, carrying the Windows error code that chooses its message, and the
// system's own words for it where the system gave any (the message never shows them).
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(std::int32_t errorCode, std::string systemReason = {});
    std::int32_t ErrorCode() const noexcept { return errorCode_; }
    const std::string& SystemReason() const noexcept { return systemReason_; }

private:
    std::int32_t errorCode_;
    std::string systemReason_;
};

std::string InOutErrorMessage(std::int32_t errorCode);

} // namespace korvane
