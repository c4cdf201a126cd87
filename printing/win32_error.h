#pragma once

#include <cstdint>
#include <string>

namespace korvane {

// The system's text for a Windows error code (from GetLastError), followed by the code.
std::string win32ErrorText(std::uint32_t errorCode);

} // namespace korvane
