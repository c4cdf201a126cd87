#pragma once

#include "printing/spool_file.h"

#include <cairo.h>
#include <cstdint>
#include <string>

namespace korvane::preview {

// Where cairo writes a PDF or PNG: a spool file, in pieces of 64 KiB rather than cairo's many
// small ones. cairo is C and cannot carry an exception, so a failed write is kept in error and
// reported to cairo as a write error.
struct CairoSpoolSink {
    static constexpr std::size_t PieceSize = 1 << 16;

    SpoolFile* file = nullptr;
    std::string error;
    std::string pending;
    std::uint64_t written = 0;   // bytes so far
    std::string* copy = nullptr; // where the bytes also go, when set

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* sink = static_cast<CairoSpoolSink*>(closure);
        try {
            sink->pending.append(reinterpret_cast<const char*>(data), length);
            sink->written += length;
            if (sink->copy != nullptr) {
                sink->copy->append(reinterpret_cast<const char*>(data), length);
            }
            if (sink->pending.size() >= PieceSize) {
                sink->flush();
            }
            return CAIRO_STATUS_SUCCESS;
        } catch (const std::exception& error) {
            sink->error = error.what();
            return CAIRO_STATUS_WRITE_ERROR;
        }
    }

    // Hands what is pending to the file; throws what the file throws.
    void flush() {
        file->write(pending);
        pending.clear();
    }
};

} // namespace korvane::preview
