#pragma once

#include "cairo_handles.h"
#include "sheet_sink.h"

#include <windows.h>

namespace korvane::preview {

// Sheets on a Windows printer through its device context, drawn by cairo's Win32 printing surface,
// so that any Windows printer prints them with its own driver. A sheet is the printable area of the
// paper the printer's settings choose: GDI draws nothing outside it, so a form that fits the paper but
// not that area is scaled down rather than cut. A GDI call that fails aborts the document (AbortDoc).
class GdiSheetSink final : public SheetSink {
public:
    GdiSheetSink() = default;
    ~GdiSheetSink() override;
    GdiSheetSink(const GdiSheetSink&) = delete;
    GdiSheetSink& operator=(const GdiSheetSink&) = delete;

    void openPrinter(const std::string& printerName) override;
    SheetSize sheetSize() const override { return sheet_; }
    void beginJob(const std::string& documentName) override;
    cairo_t* beginSheet() override;
    void endSheet() override;
    void endJob() override;
    void abortJob() noexcept override;
    void closePrinter() noexcept override;
    std::optional<PageFaces> textFaces() override;

private:
    [[noreturn]] void fail(const char* call);
    void checkCairo();

    HDC printer_ = nullptr;
    SheetSize sheet_;
    // Device units per point.
    double unitsPerPointX_ = 1;
    double unitsPerPointY_ = 1;
    bool documentStarted_ = false;
    CairoSurface surface_;
    CairoContext context_;
};

} // namespace korvane::preview
