#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvane {

// A refusal by the file system, carrying the Windows error code that chooses its message.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(std::int32_t errorCode);
    std::int32_t ErrorCode() const noexcept { return errorCode_; }

private:
    std::int32_t errorCode_;
};

std::string InOutErrorMessage(std::int32_t errorCode);

} // namespace korvane
