#pragma once

#include "spool_file.h"
#include "spooler.h"

#include <memory>
#include <string>

namespace korvane {

// Writes a job's raw byte stream to a file instead of a printer; the printer name is the path,
// "-" meaning standard output. The bytes go to a temporary file first and reach the target only
// when the document ends, so a failed job leaves nothing behind.
class FileSpooler final : public Spooler {
public:
    FileSpooler();
    ~FileSpooler() override;

    void openPrinter(const std::string& printerName) override;
    void startDocument(const std::string& documentName) override;
    void startPage() override;
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override;
    void endDocument() override;
    void cancelDocument() noexcept override;
    void closePrinter() noexcept override;
    std::vector<std::string> printerNames() override;

private:
    void flush();

    std::unique_ptr<SpoolFile> spool_;
    std::unique_ptr<char[]> buffer_;
    std::size_t buffered_ = 0;
};

} // namespace korvane
