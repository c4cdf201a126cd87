#pragma once

#include "cairo_handles.h"
#include "printing/spooler_cups.h"
#include "sheet_sink.h"

#include <optional>

namespace korvane::preview {

// Sheets as one PDF job on a CUPS queue, so that the queue's own driver prints them. The PDF is sent
// while it is made; the sheets are the queue's default paper (Letter when it names none). A queue
// that does not take PDF is refused when opened.
class CupsSheetSink final : public SheetSink {
public:
    explicit CupsSheetSink(const std::string& server = {},
                           std::chrono::milliseconds stallTimeout = configuredStallTimeout());
    ~CupsSheetSink() override;

    void openPrinter(const std::string& printerName) override;
    SheetSize sheetSize() const override { return sheet_; }
    void beginJob(const std::string& documentName) override;
    cairo_t* beginSheet() override;
    void endSheet() override;
    void endJob() override;
    std::int64_t jobId() const override { return spooler_.documentJobId(); }
    void abortJob() noexcept override;
    void closePrinter() noexcept override;

private:
    struct Writer;
    void check();

    CupsSpooler spooler_;
    SheetSize sheet_;
    std::unique_ptr<Writer> writer_;
    CairoSurface surface_;
    CairoContext context_;
};

// The paper a PWG media name (e.g. "iso_a4_210x297mm", "na_letter_8.5x11in") stands for; nothing for
// an unknown name.
std::optional<SheetSize> sheetForMedia(const std::string& mediaName);

} // namespace korvane::preview
