#include "spooler_file.h"

#include "spool_file.h"

#include <cstring>
#include <utility>

namespace korvane {
namespace {

// One file write per line would cost more than the rest of the job: lines are gathered up to this.
constexpr std::size_t BufferSize = std::size_t{1} << 18;

} // namespace

FileSpooler::FileSpooler() = default;
FileSpooler::~FileSpooler() = default;

void FileSpooler::openPrinter(const std::string& printerName) {
    closePrinter();
    if (printerName.empty()) {
        throw SpoolerError("no output file named");
    }
    spool_ = openSpoolFile(printerName);
    if (!buffer_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(BufferSize);
    }
}

void FileSpooler::startDocument(const std::string&) {
    if (!spool_) {
        throw SpoolerError("no output file is open");
    }
}

void FileSpooler::startPage() {}

std::uint32_t FileSpooler::writeBytes(std::string_view bytes) {
    if (bytes.size() > BufferSize - buffered_) {
        flush();
    }
    if (bytes.size() >= BufferSize) {
        spool_->write(bytes); // a line that fills the buffer alone goes as it is: held once
    } else {
        std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
        buffered_ += bytes.size();
    }
    return static_cast<std::uint32_t>(bytes.size());
}

void FileSpooler::flush() {
    const std::size_t count = std::exchange(buffered_, 0);
    spool_->write({buffer_.get(), count});
}

void FileSpooler::endPage() {}

void FileSpooler::endDocument() {
    flush();
    spool_->deliver();
    spool_.reset();
}

void FileSpooler::cancelDocument() noexcept {
    spool_.reset();
    buffered_ = 0;
}

void FileSpooler::closePrinter() noexcept {
    cancelDocument();
}

std::vector<std::string> FileSpooler::printerNames() {
    return {};
}

} // namespace korvane
