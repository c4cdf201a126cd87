#include "watched_spooler.h"

#include "printing/process.h"

namespace korvane::cli {

template <typename Call> auto WatchedSpooler::watch(Call call) {
    try {
        if (std::string reason = terminationReason(); !reason.empty()) {
            throw SpoolerError(reason);
        }
        return call();
    } catch (const SpoolerError& error) {
        failureReason_ = error.what();
        throw;
    }
}

void WatchedSpooler::openPrinter(const std::string& printerName) {
    watch([&] { spooler_->openPrinter(printerName); });
}

void WatchedSpooler::startDocument(const std::string& documentName) {
    watch([&] { spooler_->startDocument(documentName); });
}

void WatchedSpooler::startPage() {
    watch([&] { spooler_->startPage(); });
}

std::uint32_t WatchedSpooler::writeBytes(std::string_view bytes) {
    return watch([&] { return spooler_->writeBytes(bytes); });
}

void WatchedSpooler::endPage() {
    watch([&] { spooler_->endPage(); });
}

void WatchedSpooler::endDocument() {
    watch([&] { spooler_->endDocument(); });
}

std::vector<std::string> WatchedSpooler::printerNames() {
    return watch([&] { return spooler_->printerNames(); });
}

} // namespace korvane::cli
