#pragma once

#include "printing/spooler.h"
#include "render_settings.h"

#include <memory>

namespace korvane::preview {

class SheetSink;

// A printer that does not speak ESC/P, as the job's spooler: the job's raw stream goes through the
// ESC/P interpreter, and each page, as soon as the dot-matrix printer would have ejected it, is drawn
// onto one sheet of the sink's printer (placed by the sheet layout, moved by the offset). Only the page
// being printed is held. The spooler's page calls carry no bytes and change nothing.
class PageSpooler final : public Spooler {
public:
    // offsetX/offsetY: millimetres right and down.
    PageSpooler(std::unique_ptr<SheetSink> sink, const RenderSettings& settings, double offsetX = 0,
                double offsetY = 0);
    ~PageSpooler() override;
    PageSpooler(const PageSpooler&) = delete;
    PageSpooler& operator=(const PageSpooler&) = delete;

    void openPrinter(const std::string& printerName) override;
    void startDocument(const std::string& documentName) override;
    void startPage() override {}
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override {}
    void endDocument() override;
    void cancelDocument() noexcept override;
    void closePrinter() noexcept override;
    // The sheets' job on the printer's queue, which recovery asks the system's spooler about.
    std::int64_t documentJobId() const override;
    // Lists nothing: the caller chooses the printer through the system's spooler.
    std::vector<std::string> printerNames() override { return {}; }

    std::size_t sheetsPrinted() const { return sheets_; }

private:
    struct Job;
    void requireJob() const;
    [[noreturn]] void fail(const std::exception& error);

    std::unique_ptr<SheetSink> sink_;
    RenderSettings settings_;
    double offsetX_;
    double offsetY_;
    std::unique_ptr<Job> job_;
    std::size_t sheets_ = 0;
};

} // namespace korvane::preview
