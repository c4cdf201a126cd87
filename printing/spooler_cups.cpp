#include "spooler_cups.h"

#include "default_printer.h"
#include "system_spooler.h"

#include <charconv>
#include <cstring>
#include <cups/cups.h>
#include <optional>

namespace korvane {
namespace {

constexpr int ConnectTimeoutMs = 30000;
// libcups sends a document in pieces of at most 2 KiB, each with its own system calls; lines are
// gathered into pieces of this size instead.
constexpr std::size_t UploadPieceSize = 64 * 1024;

class Destinations {
public:
    explicit Destinations(http_t* http) : count_(cupsGetDests2(http, &dests_)) {}
    ~Destinations() { cupsFreeDests(count_, dests_); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    const cups_dest_t* begin() const { return dests_; }
    const cups_dest_t* end() const { return dests_ + count_; }
    const cups_dest_t* defaultDestination() const { return cupsGetDest(nullptr, nullptr, count_, dests_); }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

struct DestinationFree {
    void operator()(cups_dest_t* dest) const noexcept { cupsFreeDests(1, dest); }
};

std::string lastCupsError() {
    const char* reason = cupsLastErrorString();
    return reason != nullptr && *reason != '\0' ? reason : ippErrorString(cupsLastError());
}

// Why the document's upload stopped: the connection's own error, else the scheduler's answer.
std::string uploadError(http_t* http, http_status_t status) {
    if (status == HTTP_STATUS_ERROR && httpError(http) != 0) {
        return std::strerror(httpError(http));
    }
    return status == HTTP_STATUS_ERROR ? lastCupsError() : httpStatus(status);
}

struct IppDelete {
    void operator()(ipp_t* ipp) const noexcept { ippDelete(ipp); }
};

// Create-Job on the given connection. cupsCreateJob would look the queue up again through the
// address the scheduler advertises for it, which fails when the client reached the scheduler under
// another name (127.0.0.1 against "localhost", a tunnelled port).
int createJob(http_t* http, const std::string& printer, const char* title) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (title != nullptr) {
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title);
    }
    const std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http, request, "/"));
    ipp_attribute_t* jobId = response ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING || jobId == nullptr) {
        throw SpoolerError(lastCupsError());
    }
    return ippGetInteger(jobId, 0);
}

} // namespace

CupsServerAddress parseCupsServer(const std::string& server, int defaultPort) {
    if (!server.empty() && server.front() == '/') {
        return {server, 0};
    }
    std::string host = server;
    std::optional<std::string> port;
    if (!server.empty() && server.front() == '[') {
        const auto close = server.find(']');
        if (close == std::string::npos || (close + 1 < server.size() && server[close + 1] != ':')) {
            throw SpoolerError("invalid server address: " + server);
        }
        host = server.substr(1, close - 1);
        if (close + 1 < server.size()) {
            port = server.substr(close + 2);
        }
    } else if (const auto colon = server.find(':');
               colon != std::string::npos && server.find(':', colon + 1) == std::string::npos) {
        // One colon separates the port; more than one is a bare IPv6 address.
        host = server.substr(0, colon);
        port = server.substr(colon + 1);
    }
    int portNumber = defaultPort;
    if (port) {
        const auto [end, error] = std::from_chars(port->data(), port->data() + port->size(), portNumber);
        if (error != std::errc{} || end != port->data() + port->size()) {
            portNumber = 0;
        }
    }
    if (host.empty() || portNumber < 1 || portNumber > 65535) {
        throw SpoolerError("invalid server address: " + server);
    }
    return {host, portNumber};
}

void CupsSpooler::HttpCloser::operator()(http_t* http) const noexcept {
    httpClose(http);
}

CupsSpooler::CupsSpooler(const std::string& server)
    : server_(server.empty() ? CupsServerAddress{cupsServer(), ippPort()}
                             : parseCupsServer(server, ippPort())) {}

CupsSpooler::~CupsSpooler() {
    closePrinter();
}

CupsSpooler::Connection CupsSpooler::connect() const {
    return Connection(httpConnect2(server_.host.c_str(), server_.port, nullptr, AF_UNSPEC, cupsEncryption(),
                                   1, ConnectTimeoutMs, nullptr));
}

void CupsSpooler::openPrinter(const std::string& printerName) {
    closePrinter();
    if (printerName.empty()) {
        throw SpoolerError("no printer name");
    }
    Connection connection = connect();
    if (!connection) {
        throw SpoolerError("cannot reach the print server " + server_.host);
    }
    const std::unique_ptr<cups_dest_t, DestinationFree> dest(
        cupsGetNamedDest(connection.get(), printerName.c_str(), nullptr));
    if (!dest) {
        throw SpoolerError("no printer " + printerName + ": " + lastCupsError());
    }
    connection_ = std::move(connection);
    printer_ = printerName;
}

void CupsSpooler::startDocument(const std::string& documentName) {
    if (!connection_) {
        throw SpoolerError("no printer is open");
    }
    if (jobId_ != 0) {
        throw SpoolerError("a document is already started");
    }
    const char* title = documentName.empty() ? nullptr : documentName.c_str();
    jobId_ = createJob(connection_.get(), printer_, title);
    const http_status_t status =
        cupsStartDocument(connection_.get(), printer_.c_str(), jobId_, title, CUPS_FORMAT_RAW, 1);
    if (status != HTTP_STATUS_CONTINUE) {
        failDocument(uploadError(connection_.get(), status));
    }
}

void CupsSpooler::requireDocument() const {
    if (jobId_ == 0) {
        throw SpoolerError("no document is started");
    }
}

// A raw stream has no page boundaries: the page calls only check that a document is open.
void CupsSpooler::startPage() {
    requireDocument();
}

void CupsSpooler::endPage() {
    requireDocument();
}

std::uint32_t CupsSpooler::writeBytes(std::string_view bytes) {
    requireDocument();
    if (pending_.size() + bytes.size() > UploadPieceSize) {
        upload();
    }
    if (bytes.size() >= UploadPieceSize) {
        upload(bytes);
    } else {
        pending_.append(bytes);
    }
    return static_cast<std::uint32_t>(bytes.size());
}

void CupsSpooler::upload() {
    upload(pending_);
    pending_.clear();
}

void CupsSpooler::upload(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const http_status_t status = cupsWriteRequestData(connection_.get(), bytes.data(), bytes.size());
    if (status != HTTP_STATUS_CONTINUE) {
        failDocument(uploadError(connection_.get(), status));
    }
}

void CupsSpooler::endDocument() {
    requireDocument();
    upload();
    if (cupsFinishDocument(connection_.get(), printer_.c_str()) != IPP_STATUS_OK) {
        failDocument(lastCupsError());
    }
    jobId_ = 0;
}

void CupsSpooler::failDocument(const std::string& what) {
    cancelDocument();
    throw SpoolerError(what);
}

void CupsSpooler::cancelDocument() noexcept {
    if (jobId_ == 0) {
        return;
    }
    // The connection may be in the middle of sending the document; closing it drops the upload, and
    // a fresh connection removes the job itself.
    connection_ = connect();
    if (connection_) {
        cupsCancelJob2(connection_.get(), printer_.c_str(), jobId_, 0);
    }
    pending_.clear();
    jobId_ = 0;
}

void CupsSpooler::closePrinter() noexcept {
    cancelDocument();
    connection_.reset();
    printer_.clear();
}

std::vector<std::string> CupsSpooler::printerNames() {
    std::vector<std::string> names;
    const Connection connection = connect();
    if (!connection) {
        return names;
    }
    const Destinations destinations(connection.get());
    for (const cups_dest_t& dest : destinations) {
        if (dest.instance == nullptr) {
            names.emplace_back(dest.name);
        }
    }
    return names;
}

std::string CupsSpooler::defaultPrinterName() {
    const Connection connection = connect();
    if (!connection) {
        return {};
    }
    const Destinations destinations(connection.get());
    const cups_dest_t* dest = destinations.defaultDestination();
    return dest != nullptr ? dest->name : std::string{};
}

std::unique_ptr<Spooler> makeSystemSpooler(const std::string& server) {
    return std::make_unique<CupsSpooler>(server);
}

std::string systemDefaultPrinter(const std::string& server) {
    return CupsSpooler(server).defaultPrinterName();
}

} // namespace korvane
