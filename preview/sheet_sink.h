#pragma once

#include "page_painter.h"
#include "sheet_layout.h"

#include <cairo.h>
#include <cstdint>
#include <string>

namespace korvane::preview {

// A printer that takes drawn sheets (a PDF job, a Windows printer's device context), one job at a
// time, one sheet at a time. Every call but abortJob and closePrinter throws SpoolerError with the
// reason when it fails; after a failure the job is aborted.
class SheetSink {
public:
    virtual ~SheetSink() = default;

    virtual void openPrinter(const std::string& printerName) = 0;
    // The size of the paper the open printer prints on.
    virtual SheetSize sheetSize() const = 0;
    // documentName is what the printer's queue shows for the job.
    virtual void beginJob(const std::string& documentName) = 0;
    // A blank sheet to draw on, in points from its top left corner; valid until endSheet.
    virtual cairo_t* beginSheet() = 0;
    virtual void endSheet() = 0;
    // The job is printed only when this returns.
    virtual void endJob() = 0;
    // The spooler's id of the begun job, so that it can be asked after later; 0 when it has none.
    virtual std::int64_t jobId() const { return 0; }
    // Drops a begun job so that nothing of it is printed.
    virtual void abortJob() noexcept = 0;
    // Releases the printer; also aborts a job that was begun and not ended.
    virtual void closePrinter() noexcept = 0;

    // The faces the sheets' text is shown in: none where the page fonts' own do. Throws FontError when
    // they cannot be made.
    virtual std::optional<PageFaces> textFaces() { return std::nullopt; }
};

} // namespace korvane::preview
