#include "test_server.h"

#include "integration/program_run.h"
#include "printing/cups_handles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>

namespace korvane::test {
namespace {

const std::string Fixture = KORVANE_SERVER_FIXTURE;

using Connection = HttpConnection;
using Response = IppMessage;

Connection connect(const TestServer& server) {
    // The address the server listens on: a name may resolve to another first (::1).
    Connection http(httpConnect2("127.0.0.1", server.port(), nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED,
                                 1, 30000, nullptr));
    if (!http) {
        throw std::runtime_error("cannot connect to the server: " + std::string(cupsLastErrorString()));
    }
    return http;
}

ipp_t* newRequest(ipp_op_t operation, const TestServer& server, const std::string& printer) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 server.printerUri(printer).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, "tester");
    return request;
}

// Sends a request, which it frees, to the printer on a connection of its own; the answer, or null.
Response askPrinter(const TestServer& server, const std::string& printer, ipp_t* request) {
    Response owned(request); // freed too when the connection fails
    const Connection http = connect(server);
    return Response(cupsDoRequest(http.get(), owned.release(), ("/ipp/print/" + printer).c_str()));
}

std::string allValues(ipp_t* response, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    if (attribute == nullptr) {
        return {};
    }
    char text[2048];
    ippAttributeString(attribute, text, sizeof text);
    return text;
}

} // namespace

TestServer::TestServer() {
    start();
}

TestServer::~TestServer() {
    stop();
}

void TestServer::start() {
    const ProgramResult started =
        runProgram({Fixture, "start", KORVANE_SERVER_PROGRAM, folder_.path().string()});
    if (started.status != 0) {
        throw std::runtime_error("the server did not start: " + started.err);
    }
    port_ = std::stoi(readWholeFile(folder_.pathOf("port")));
}

void TestServer::stop() {
    runProgram({Fixture, "stop", folder_.path().string()});
}

void TestServer::kill() {
    const ProgramResult killed = runProgram({Fixture, "kill", folder_.path().string()});
    if (killed.status != 0) {
        throw std::runtime_error("the server was not killed: " + killed.err);
    }
}

int TestServer::run(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{Fixture, "run", folder_.path().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command).status;
}

std::string TestServer::printerUri(const std::string& printer) const {
    return "ipp://localhost:" + std::to_string(port_) + "/ipp/print/" + printer;
}

std::string TestServer::fileOutput(const std::string& jobName) const {
    return readWholeFile(folder_.pathOf("file-out/" + jobName + ".prn"));
}

std::string TestServer::socketOutput() const {
    std::vector<std::filesystem::path> jobs;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "socket-out")) {
        if (entry.path().extension() == ".prn") {
            jobs.push_back(entry.path());
        }
    }
    std::sort(jobs.begin(), jobs.end());
    std::string bytes;
    for (const auto& job : jobs) {
        bytes += readWholeFile(job.string());
    }
    return bytes;
}

std::string TestServer::waitForSocketOutput(std::size_t size) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string bytes = socketOutput();
    while (bytes.size() < size && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bytes = socketOutput();
    }
    return bytes;
}

Submission submitJob(const TestServer& server, const std::string& printer, const std::string& fileName,
                     const std::string& format, const std::string& jobName, const JobAttributes& attributes) {
    const Connection http = connect(server);
    ipp_t* request = newRequest(IPP_OP_PRINT_JOB, server, printer);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format.c_str());
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : attributes) {
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    }
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);
    const Response response(
        cupsDoFileRequest(http.get(), request, ("/ipp/print/" + printer).c_str(), fileName.c_str()));
    Submission submission;
    submission.status = cupsLastError();
    submission.message = cupsLastErrorString();
    if (response) {
        submission.jobId = ippGetInteger(ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER), 0);
    }
    return submission;
}

JobStatus jobStatus(const TestServer& server, const std::string& printer, int jobId) {
    ipp_t* request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, server, printer);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    const Response response = askPrinter(server, printer, request);
    JobStatus status;
    if (response) {
        status.state = static_cast<ipp_jstate_t>(
            ippGetInteger(ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM), 0));
        status.reasons = allValues(response.get(), "job-state-reasons");
        status.message = allValues(response.get(), "job-state-message");
    }
    return status;
}

JobStatus waitForJobEnd(const TestServer& server, const std::string& printer, int jobId,
                        std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    JobStatus status = jobStatus(server, printer, jobId);
    while (status.state < IPP_JSTATE_CANCELED && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        status = jobStatus(server, printer, jobId);
    }
    return status;
}

std::string webPage(const TestServer& server, const std::string& path) {
    const Connection http = connect(server);
    httpClearFields(http.get());
    httpSetField(http.get(), HTTP_FIELD_HOST, ("localhost:" + std::to_string(server.port())).c_str());
    if (httpGet(http.get(), path.c_str()) != 0) {
        return {};
    }
    http_status_t status = HTTP_STATUS_CONTINUE;
    while (status == HTTP_STATUS_CONTINUE) {
        status = httpUpdate(http.get());
    }
    std::string body;
    char buffer[8192];
    for (ssize_t bytes = 0; (bytes = httpRead2(http.get(), buffer, sizeof buffer)) > 0;) {
        body.append(buffer, static_cast<std::size_t>(bytes));
    }
    return status == HTTP_STATUS_OK ? body : std::string();
}

ipp_status_t cancelJob(const TestServer& server, const std::string& printer, int jobId) {
    ipp_t* request = newRequest(IPP_OP_CANCEL_JOB, server, printer);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    const Response response = askPrinter(server, printer, request);
    return cupsLastError();
}

std::vector<std::string> printerAttribute(const TestServer& server, const std::string& printer,
                                          const std::string& name) {
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, server, printer);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name.c_str());
    const Response response = askPrinter(server, printer, request);
    ipp_attribute_t* attribute =
        response ? ippFindAttribute(response.get(), name.c_str(), IPP_TAG_ZERO) : nullptr;
    std::vector<std::string> values;
    for (int i = 0; i < ippGetCount(attribute); ++i) {
        const char* value = ippGetString(attribute, i, nullptr);
        values.emplace_back(value ? value : "");
    }
    return values;
}

std::string printerState(const TestServer& server, const std::string& printer) {
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, server, printer);
    const Response response = askPrinter(server, printer, request);
    if (!response) {
        return {};
    }
    return allValues(response.get(), "printer-state") + ": " +
           allValues(response.get(), "printer-state-reasons");
}

} // namespace korvane::test
