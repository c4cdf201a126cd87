#pragma once

#include <cups/cups.h>
#include <memory>

namespace korvane {

// Owners for what libcups hands out: a connection closes, a request or response is freed.
struct CupsDeleter {
    void operator()(http_t* http) const noexcept { httpClose(http); }
    void operator()(ipp_t* ipp) const noexcept { ippDelete(ipp); }
};

using HttpConnection = std::unique_ptr<http_t, CupsDeleter>;
using IppMessage = std::unique_ptr<ipp_t, CupsDeleter>;

} // namespace korvane
