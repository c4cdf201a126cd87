#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// A spooler call that did not do what was asked; what() carries the back end's reason.
class SpoolerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The print spooler as the job sees it: one printer opened by name, one raw document at a time.
// Every operation but cancelDocument and closePrinter throws SpoolerError when it fails.
class Spooler {
public:
    virtual ~Spooler() = default;

    virtual void openPrinter(const std::string& printerName) = 0;
    // documentName is what the queue shows for the job (the printed file's name).
    virtual void startDocument(const std::string& documentName) = 0;
    virtual void startPage() = 0;
    // Returns the byte count the spooler reports as written.
    virtual std::uint32_t writeBytes(std::string_view bytes) = 0;
    virtual void endPage() = 0;
    virtual void endDocument() = 0;
    // Drops a started document so that nothing of it is printed.
    virtual void cancelDocument() noexcept = 0;
    // Releases the printer; also cancels a document that was started and not ended.
    virtual void closePrinter() noexcept = 0;

    // Printer names in the spooler's own order; empty when the spooler lists nothing or cannot be asked.
    virtual std::vector<std::string> printerNames() = 0;
};

} // namespace korvane
