#pragma once

#include "printing/spooler.h"

#include <string>

namespace korvane::ui {

// A printer that keeps the job's raw stream in memory, for the preview: any printer name is taken,
// and a cancelled document keeps nothing.
class StreamCapture final : public Spooler {
public:
    void openPrinter(const std::string&) override {}
    void startDocument(const std::string&) override { stream_.clear(); }
    void startPage() override {}
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override {}
    void endDocument() override {}
    void cancelDocument() noexcept override { stream_.clear(); }
    void closePrinter() noexcept override {}
    std::vector<std::string> printerNames() override { return {}; }

    const std::string& stream() const { return stream_; }

private:
    std::string stream_;
};

} // namespace korvane::ui
