#pragma once

#include "printing/spool_file.h"

#include <cairo.h>
#include <string>

namespace korvane::preview {

// Where cairo writes a PDF or PNG: a spool file. cairo is C and cannot carry an exception, so a
// failed write is kept in error and reported as a write error.
struct CairoSpoolSink {
    SpoolFile* file = nullptr;
    std::string error;

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* sink = static_cast<CairoSpoolSink*>(closure);
        try {
            sink->file->write({reinterpret_cast<const char*>(data), length});
            return CAIRO_STATUS_SUCCESS;
        } catch (const std::exception& error) {
            sink->error = error.what();
            return CAIRO_STATUS_WRITE_ERROR;
        }
    }
};

} // namespace korvane::preview
