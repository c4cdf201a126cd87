#pragma once

#include "printing/spooler.h"
#include "render_settings.h"

#include <memory>
#include <optional>

namespace korvane::preview {

class StreamRenderer;

// A printer on paper: the job's raw stream goes through the ESC/P interpreter into a PDF or PNG
// pages instead of to a spooler. The printer name is the output (NAME.pdf or NAME.png). Pages
// break where the printer breaks them (form length, form feed); the spooler's page calls carry no
// bytes and change nothing.
class PreviewSpooler final : public Spooler {
public:
    explicit PreviewSpooler(const RenderSettings& settings);
    ~PreviewSpooler() override;

    void openPrinter(const std::string& printerName) override;
    void startDocument(const std::string& documentName) override;
    void startPage() override {}
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override {}
    void endDocument() override;
    void cancelDocument() noexcept override;
    void closePrinter() noexcept override;
    std::vector<std::string> printerNames() override { return {}; }

    std::size_t pagesRendered() const { return pages_; }

private:
    RenderSettings settings_;
    std::string target_;
    std::unique_ptr<StreamRenderer> renderer_;
    std::size_t pages_ = 0;
};

// The preview spooler of korvane-print: US letter continuous paper, and the character table of the
// job's OEM code page (none, or one the printer lacks: the OEM code page in effect).
std::unique_ptr<Spooler> makePreviewSpooler(std::optional<int> oemCodePage);

} // namespace korvane::preview
