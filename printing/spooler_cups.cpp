#include "spooler_cups.h"

#include "cups_handles.h"
#include "default_printer.h"
#include "spooler_cups_connection.h"
#include "system_spooler.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cups/cups.h>
#include <optional>
#include <thread>

namespace korvane {
namespace {

// Lookups, listing, job creation and cancelling each get this long, connecting included: a scheduler
// answers them at once when it works.
constexpr std::chrono::milliseconds RequestTimeout = std::chrono::seconds(5);
// A scheduler that restarts is back within seconds; until then each attempt to reach it fails at once.
constexpr std::chrono::milliseconds RetryPause(200);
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

// The queue's address as the scheduler knows it. Requests go on the spooler's own connection:
// cupsCreateJob and cupsGetNamedDest would look the queue up again through the address the scheduler
// advertises for it, which fails when the client reached the scheduler under another name (127.0.0.1
// against "localhost", a tunnelled port), and on failure they ask the default server on a connection
// without our time limits.
std::string printerUri(const std::string& printer) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.c_str());
    return uri;
}

ipp_t* printerRequest(ipp_op_t operation, const std::string& printer) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(printer).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// Sends a request and returns the scheduler's successful answer; throws SpoolerError otherwise, with
// refusal before the scheduler's reason when it refused.
IppMessage exchange(const CupsConnection& connection, ipp_t* request, const std::string& refusal) {
    IppMessage response(cupsDoRequest(connection.get(), request, "/"));
    if (!response) {
        throw SpoolerError(connection.failureReason());
    }
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        throw SpoolerError(refusal + lastCupsError());
    }
    return response;
}

// Looks the printer up and checks that it takes documents of this format; returns its default paper.
std::string lookUpPrinter(const CupsConnection& connection, const std::string& printer,
                          const std::string& documentFormat) {
    ipp_t* request = printerRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, printer);
    static const char* const Wanted[] = {"printer-name", "document-format-supported", "media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, Wanted);
    const auto answer = exchange(connection, request, "no printer " + printer + ": ");
    if (documentFormat != RawDocumentFormat &&
        !ippContainsString(ippFindAttribute(answer.get(), "document-format-supported", IPP_TAG_MIMETYPE),
                           documentFormat.c_str())) {
        throw SpoolerError("the printer " + printer + " does not take " + documentFormat + " documents");
    }
    ipp_attribute_t* media = ippFindAttribute(answer.get(), "media-default", IPP_TAG_ZERO);
    const char* mediaName = media != nullptr ? ippGetString(media, 0, nullptr) : nullptr;
    return mediaName != nullptr ? mediaName : "";
}

int createJob(const CupsConnection& connection, const std::string& printer, const char* title) {
    ipp_t* request = printerRequest(IPP_OP_CREATE_JOB, printer);
    if (title != nullptr) {
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title);
    }
    const auto response = exchange(connection, request, {});
    ipp_attribute_t* jobId = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
    if (jobId == nullptr) {
        throw SpoolerError("the print server gave the job no number");
    }
    return ippGetInteger(jobId, 0);
}

// Why the document's upload stopped: the connection's own failure, else the scheduler's answer.
std::string uploadError(const CupsConnection& connection, http_status_t status) {
    return status == HTTP_STATUS_ERROR ? connection.failureReason() : httpStatus(status);
}

// A job whose document the scheduler is still receiving, or never received whole.
bool isIncoming(ipp_t* answer) {
    return ippContainsString(ippFindAttribute(answer, "job-state-reasons", IPP_TAG_KEYWORD), "job-incoming");
}

// Why a job whose document has ended will not print; empty when it will.
std::string jobRefusal(ipp_t* answer) {
    ipp_attribute_t* state = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
    if (state == nullptr) {
        return "the print server did not confirm the job";
    }
    switch (ippGetInteger(state, 0)) {
    case IPP_JSTATE_CANCELED:
        return "the job was cancelled on the print server";
    case IPP_JSTATE_ABORTED:
        return "the print server aborted the job";
    case IPP_JSTATE_HELD:
        if (isIncoming(answer)) {
            return "the print server did not receive the whole job";
        }
        break;
    default:
        break;
    }
    return {};
}

JobFate fateOf(ipp_t* answer) {
    ipp_attribute_t* state = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
    if (state == nullptr) {
        throw SpoolerError("the print server did not tell the job's state");
    }
    switch (ippGetInteger(state, 0)) {
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return JobFate::NotDelivered;
    case IPP_JSTATE_COMPLETED:
        return JobFate::Delivered;
    default:
        return isIncoming(answer) ? JobFate::HalfSent : JobFate::Delivered;
    }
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

std::chrono::milliseconds configuredStallTimeout() {
    constexpr double Day = 24 * 60 * 60;
    if (const char* text = std::getenv("KORVANE_STALL_TIMEOUT"); text != nullptr && *text != '\0') {
        char* end = nullptr;
        const double seconds = std::strtod(text, &end);
        if (*end == '\0' && seconds > 0 && seconds <= Day) {
            return std::chrono::milliseconds(std::llround(seconds * 1000));
        }
    }
    return std::chrono::seconds(KORVANE_STALL_TIMEOUT_SECONDS);
}

CupsSpooler::CupsSpooler(const std::string& server, std::chrono::milliseconds stallTimeout,
                         std::string documentFormat)
    : server_(server.empty() ? CupsServerAddress{cupsServer(), ippPort()}
                             : parseCupsServer(server, ippPort())),
      stallTimeout_(stallTimeout), documentFormat_(std::move(documentFormat)) {}

CupsSpooler::~CupsSpooler() {
    closePrinter();
}

std::unique_ptr<CupsConnection> CupsSpooler::connect() const {
    auto connection = std::make_unique<CupsConnection>(server_, RequestTimeout);
    connection->limitExchange(RequestTimeout);
    return connection;
}

void CupsSpooler::openPrinter(const std::string& printerName) {
    closePrinter();
    if (printerName.empty()) {
        throw SpoolerError("no printer name");
    }
    std::unique_ptr<CupsConnection> connection = connect();
    defaultMedia_ = lookUpPrinter(*connection, printerName, documentFormat_);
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
    connection_->limitExchange(RequestTimeout);
    jobId_ = createJob(*connection_, printer_, title);
    const http_status_t status =
        cupsStartDocument(connection_->get(), printer_.c_str(), jobId_, title, documentFormat_.c_str(), 1);
    if (status != HTTP_STATUS_CONTINUE) {
        failDocument(uploadError(*connection_, status));
    }
    // A large document takes as long as the printer's queue takes it in; only a standstill fails it.
    connection_->limitStall(stallTimeout_);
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
    const http_status_t status = cupsWriteRequestData(connection_->get(), bytes.data(), bytes.size());
    if (status != HTTP_STATUS_CONTINUE) {
        failDocument(uploadError(*connection_, status));
    }
}

void CupsSpooler::endDocument() {
    requireDocument();
    upload();
    confirmDocument();
    jobId_ = 0;
}

// cupsFinishDocument's status proves nothing: when no answer comes, libcups can report an earlier
// request's success. Only the scheduler's answer to the document, showing a job that will print,
// confirms it.
void CupsSpooler::confirmDocument() {
    const std::string resource = "/printers/" + printer_;
    const IppMessage answer(cupsGetResponse(connection_->get(), resource.c_str()));
    if (!answer) {
        failDocument(connection_->failureReason());
    }
    if (ippGetStatusCode(answer.get()) > IPP_STATUS_OK_CONFLICTING) {
        failDocument(lastCupsError());
    }
    if (const std::string refusal = jobRefusal(answer.get()); !refusal.empty()) {
        failDocument(refusal);
    }
}

void CupsSpooler::failDocument(const std::string& what) {
    cancelDocument();
    throw SpoolerError(cancelFailure_.empty() ? what : what + "; " + cancelFailure_);
}

void CupsSpooler::cancelDocument() noexcept {
    if (jobId_ == 0) {
        return;
    }
    // The connection may be in the middle of sending the document; closing it drops the upload, and
    // a fresh connection removes the job itself.
    connection_.reset();
    cancelFailure_ = cancelJob();
    pending_.clear();
    jobId_ = 0;
}

// A scheduler that restarted keeps a half-sent job, held, and would print half of it once released:
// the cancel is tried again until it is answered. Empty when the job will not print.
std::string CupsSpooler::cancelJob() noexcept {
    const auto deadline = std::chrono::steady_clock::now() + RequestTimeout;
    for (;;) {
        try {
            connection_ = connect();
            const ipp_status_t status = cupsCancelJob2(connection_->get(), printer_.c_str(), jobId_, 0);
            if (status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_FOUND) {
                return {};
            }
            if (status == IPP_STATUS_ERROR_NOT_POSSIBLE) {
                // It has ended already: cancelled or aborted is fine, but it may also have printed.
                return "job " + std::to_string(jobId_) + " on " + printer_ +
                       " had already ended on the print server and may have printed";
            }
            if (status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && status != IPP_STATUS_ERROR_INTERNAL) {
                return "job " + std::to_string(jobId_) + " on " + printer_ +
                       " could not be cancelled and may still print: " + lastCupsError();
            }
        } catch (const std::exception&) {
            // Not reachable yet: try again.
        }
        if (std::chrono::steady_clock::now() + RetryPause >= deadline) {
            return "job " + std::to_string(jobId_) + " on " + printer_ +
                   " could not be cancelled and may still print; cancel it on the print server";
        }
        std::this_thread::sleep_for(RetryPause);
    }
}

void CupsSpooler::closePrinter() noexcept {
    cancelDocument();
    connection_.reset();
    printer_.clear();
    defaultMedia_.clear();
}

std::vector<std::string> CupsSpooler::printerNames() {
    const std::unique_ptr<CupsConnection> connection = connect();
    const Destinations destinations(connection->get());
    // No printers at all is an answer of its own (not found); anything else that failed is a failure.
    if (httpError(connection->get()) != 0 ||
        (cupsLastError() > IPP_STATUS_OK_CONFLICTING && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)) {
        throw SpoolerError(connection->failureReason());
    }
    std::vector<std::string> names;
    for (const cups_dest_t& dest : destinations) {
        if (dest.instance == nullptr) {
            names.emplace_back(dest.name);
        }
    }
    return names;
}

std::string CupsSpooler::defaultPrinterName() {
    try {
        const std::unique_ptr<CupsConnection> connection = connect();
        const Destinations destinations(connection->get());
        const cups_dest_t* dest = destinations.defaultDestination();
        return dest != nullptr ? dest->name : std::string{};
    } catch (const SpoolerError&) {
        return {};
    }
}

JobFate CupsSpooler::jobFate(const std::string& printer, std::int64_t jobId) {
    const std::unique_ptr<CupsConnection> connection = connect();
    ipp_t* request = printerRequest(IPP_OP_GET_JOB_ATTRIBUTES, printer);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", static_cast<int>(jobId));
    static const char* const wanted[] = {"job-state", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const IppMessage answer(cupsDoRequest(connection->get(), request, "/"));
    if (!answer) {
        throw SpoolerError(connection->failureReason());
    }
    // The scheduler forgets a job only once it has left its history.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        return JobFate::NotDelivered;
    }
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        throw SpoolerError(lastCupsError());
    }
    return fateOf(answer.get());
}

void CupsSpooler::cancelJob(const std::string& printer, std::int64_t jobId) {
    const std::unique_ptr<CupsConnection> connection = connect();
    // A job that has ended meanwhile (aborted by the scheduler, or gone) needs no cancelling.
    const ipp_status_t status =
        cupsCancelJob2(connection->get(), printer.c_str(), static_cast<int>(jobId), 0);
    if (status > IPP_STATUS_OK_CONFLICTING && status != IPP_STATUS_ERROR_NOT_POSSIBLE &&
        status != IPP_STATUS_ERROR_NOT_FOUND) {
        throw SpoolerError(connection->failureReason());
    }
}

std::unique_ptr<Spooler> makeSystemSpooler(const std::string& server) {
    return std::make_unique<CupsSpooler>(server);
}

std::string systemDefaultPrinter(const std::string& server) {
    return CupsSpooler(server).defaultPrinterName();
}

} // namespace korvane
