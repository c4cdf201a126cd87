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

// What became of a document that a spooler numbered, as far as the spooler can tell.
enum class JobFate {
    Delivered,    // printed, or held whole and still to print
    NotDelivered, // cancelled, aborted, or unknown to the spooler: nothing of it prints
    HalfSent,     // held with part of its document: nothing of it prints once it is cancelled
    Unknowable,   // the spooler keeps no states that tell (or forgets the jobs it printed)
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

    // The spooler's number for the started document, from startDocument on; 0 for a spooler that
    // numbers none.
    virtual std::int64_t documentJobId() const { return 0; }
    // What became of the document numbered jobId on printer; throws SpoolerError when the spooler
    // cannot be asked now.
    virtual JobFate jobFate(const std::string& printer, std::int64_t jobId);
    // Removes a half-sent job so that nothing of it prints; throws SpoolerError when it cannot.
    virtual void cancelJob(const std::string& printer, std::int64_t jobId);
};

} // namespace korvane
