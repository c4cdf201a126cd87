#include "spooler_file.h"

#include "spool_file.h"

namespace korvane {

FileSpooler::FileSpooler() = default;
FileSpooler::~FileSpooler() = default;

void FileSpooler::openPrinter(const std::string& printerName) {
    closePrinter();
    if (printerName.empty()) {
        throw SpoolerError("no output file named");
    }
    spool_ = openSpoolFile(printerName);
}

void FileSpooler::startDocument(const std::string&) {
    if (!spool_) {
        throw SpoolerError("no output file is open");
    }
}

void FileSpooler::startPage() {}

std::uint32_t FileSpooler::writeBytes(std::string_view bytes) {
    // One file write per line would cost more than the rest of the job. A line that fills the buffer
    // alone goes out as it is, so that a long line is never held twice.
    constexpr std::size_t FlushSize = 1 << 18;
    if (buffer_.size() + bytes.size() > FlushSize) {
        spool_->write(buffer_);
        buffer_.clear();
    }
    if (bytes.size() >= FlushSize) {
        spool_->write(bytes);
    } else {
        buffer_.append(bytes);
    }
    return static_cast<std::uint32_t>(bytes.size());
}

void FileSpooler::endPage() {}

void FileSpooler::endDocument() {
    spool_->write(buffer_);
    buffer_.clear();
    spool_->deliver();
    spool_.reset();
}

void FileSpooler::cancelDocument() noexcept {
    spool_.reset();
    buffer_.clear();
}

void FileSpooler::closePrinter() noexcept {
    cancelDocument();
}

std::vector<std::string> FileSpooler::printerNames() {
    return {};
}

} // namespace korvane
