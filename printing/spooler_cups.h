#pragma once

#include "spooler.h"

#include <chrono>
#include <memory>
#include <string>

namespace korvane {

class CupsConnection;

// Where a CUPS scheduler listens: a host name or address and a port, or a local socket's path.
struct CupsServerAddress {
    std::string host;
    int port = 0;
    bool operator==(const CupsServerAddress&) const = default;
};

// Reads "HOST", "HOST:PORT", "[IPv6]:PORT" or "/path/to/socket"; a missing port is defaultPort.
// Throws SpoolerError for an empty host or a port outside 1..65535.
CupsServerAddress parseCupsServer(const std::string& server, int defaultPort);

// How long a job may wait on a scheduler that takes none of its data and gives no answer before the
// job fails: KORVANE_STALL_TIMEOUT in seconds when it holds a positive number of at most a day, else
// the build's setting.
std::chrono::milliseconds configuredStallTimeout();

// The format of a raw job: the bytes reach the printer unfiltered.
inline constexpr char RawDocumentFormat[] = "application/vnd.cups-raw";

// Prints through a CUPS scheduler: each document is one job that the queue shows under the
// document's name, in the spooler's document format (raw by default, so that its bytes reach the
// printer unfiltered), printed only once the document has ended. Written bytes are sent in pieces, so
// a lost scheduler may show only at a later write or at the end.
class CupsSpooler final : public Spooler {
public:
    // An empty server means libcups' choice: CUPS_SERVER, the client configuration, else the local one.
    // A printer whose queue does not list documentFormat as supported is refused when opened.
    explicit CupsSpooler(const std::string& server = {},
                         std::chrono::milliseconds stallTimeout = configuredStallTimeout(),
                         std::string documentFormat = RawDocumentFormat);
    ~CupsSpooler() override;
    CupsSpooler(const CupsSpooler&) = delete;
    CupsSpooler& operator=(const CupsSpooler&) = delete;

    void openPrinter(const std::string& printerName) override;
    void startDocument(const std::string& documentName) override;
    void startPage() override;
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override;
    void endDocument() override;
    void cancelDocument() noexcept override;
    void closePrinter() noexcept override;
    std::vector<std::string> printerNames() override;
    std::int64_t documentJobId() const override { return jobId_; }
    // Completed or still queued whole: delivered; cancelled, aborted or unknown: not delivered; still
    // receiving its document (job-incoming): half sent.
    JobFate jobFate(const std::string& printer, std::int64_t jobId) override;
    void cancelJob(const std::string& printer, std::int64_t jobId) override;

    // The scheduler's default destination without its instance; empty when there is none.
    std::string defaultPrinterName();
    // The open printer's default paper as its PWG name (e.g. "iso_a4_210x297mm"); empty when the queue
    // names none.
    const std::string& defaultMedia() const { return defaultMedia_; }

private:
    std::unique_ptr<CupsConnection> connect() const;
    void requireDocument() const;
    void upload();
    void upload(std::string_view bytes);
    void confirmDocument();
    [[noreturn]] void failDocument(const std::string& what);
    std::string cancelJob() noexcept;

    CupsServerAddress server_;
    std::chrono::milliseconds stallTimeout_;
    std::string documentFormat_;
    std::string printer_;
    std::string defaultMedia_;
    std::unique_ptr<CupsConnection> connection_;
    int jobId_ = 0;       // a started document that has not ended yet
    std::string pending_; // written bytes not yet sent to the scheduler
    std::string cancelFailure_; // why the last cancelled job may still print; empty when it will not
};

} // namespace korvane
