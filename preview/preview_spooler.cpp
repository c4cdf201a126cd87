#include "preview_spooler.h"

#include "stream_renderer.h"

namespace korvane::preview {

PreviewSpooler::PreviewSpooler(const RenderSettings& settings) : settings_(settings) {}

PreviewSpooler::~PreviewSpooler() = default;

void PreviewSpooler::openPrinter(const std::string& printerName) {
    if (!outputFormat(printerName)) {
        throw SpoolerError("a preview is a .pdf or .png file, not '" + printerName + "'");
    }
    target_ = printerName;
}

void PreviewSpooler::startDocument(const std::string&) {
    try {
        renderer_ = std::make_unique<StreamRenderer>(target_, settings_);
    } catch (const std::exception& error) {
        throw SpoolerError(error.what());
    }
}

std::uint32_t PreviewSpooler::writeBytes(std::string_view bytes) {
    if (!renderer_) {
        throw SpoolerError("no document started");
    }
    try {
        renderer_->write(bytes);
    } catch (const std::exception& error) {
        throw SpoolerError(error.what());
    }
    return static_cast<std::uint32_t>(bytes.size());
}

void PreviewSpooler::endDocument() {
    if (!renderer_) {
        throw SpoolerError("no document started");
    }
    try {
        pages_ = renderer_->finish();
    } catch (const std::exception& error) {
        renderer_.reset();
        throw SpoolerError(error.what());
    }
    renderer_.reset();
}

void PreviewSpooler::cancelDocument() noexcept {
    renderer_.reset();
}

void PreviewSpooler::closePrinter() noexcept {
    renderer_.reset();
}

std::unique_ptr<Spooler> makePreviewSpooler(std::optional<int> oemCodePage) {
    RenderSettings settings;
    if (oemCodePage) {
        settings.characterTable = characterTableByNumber(*oemCodePage);
    }
    return std::make_unique<PreviewSpooler>(settings);
}

} // namespace korvane::preview
