#pragma once

#include "preview/cairo_handles.h"
#include "preview/sheet_sink.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::test {

// The ink of one sheet: the box around everything drawn on it, in points.
struct SheetInk {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// A sheet sink that draws each sheet on a cairo recording surface and keeps its ink's extents and
// what was asked of it; it fails the call named in failAt ("open", "begin", "sheet N", "end").
class RecordingSheetSink final : public preview::SheetSink {
public:
    explicit RecordingSheetSink(preview::SheetSize sheet) : sheet_(sheet) {}

    void openPrinter(const std::string& printerName) override;
    preview::SheetSize sheetSize() const override { return sheet_; }
    void beginJob(const std::string& documentName) override;
    cairo_t* beginSheet() override;
    void endSheet() override;
    void endJob() override;
    void abortJob() noexcept override;
    void closePrinter() noexcept override;

    std::string failAt;
    std::vector<std::string> calls; // "open NAME", "begin NAME", "end", "abort" (only when a job ran)
    std::vector<SheetInk> sheets;   // of the jobs that ended
    std::vector<SheetInk> pending;  // of the job under way

private:
    void failIf(const std::string& call);

    preview::SheetSize sheet_;
    bool jobRunning_ = false;
    preview::CairoSurface surface_;
    preview::CairoContext context_;
};

} // namespace korvane::test
