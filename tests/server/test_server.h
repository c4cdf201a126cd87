#pragma once

#include "support/temp_dir.h"

#include <chrono>
#include <cups/cups.h>
#include <map>
#include <string>
#include <vector>

namespace korvane::test {

// A korvane-server started by tests/server/server-fixture, with its "file" and "socket" printers,
// its state in a folder of its own; stopped when the object goes.
class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void start();
    void stop();
    // Ends the server with SIGKILL, leaving its state as a crash would; start() brings it back.
    void kill();
    // Runs korvane-server ARGUMENTS beside this server; returns its exit status.
    int run(const std::vector<std::string>& arguments);

    int port() const { return port_; }
    std::string printerUri(const std::string& printer) const;
    // A file the "file" printer wrote: one per job, named after the job.
    std::string fileOutput(const std::string& jobName) const;
    // Everything the "socket" printer's listener received, connection after connection.
    std::string socketOutput() const;
    // The listener's bytes once they number at least size: its files appear only when the printer
    // ends its connection, which may come after the job has completed. Gives up after 20 s.
    std::string waitForSocketOutput(std::size_t size) const;
    const TempDir& folder() const { return folder_; }

private:
    TempDir folder_;
    int port_ = 0;
};

using JobAttributes = std::map<std::string, std::string>;

struct Submission {
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    int jobId = 0;
    std::string message;
};

// Print-Job as lp sends it: the attributes encoded from NAME=VALUE options.
Submission submitJob(const TestServer& server, const std::string& printer, const std::string& fileName,
                     const std::string& format, const std::string& jobName,
                     const JobAttributes& attributes = {});

struct JobStatus {
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    std::string reasons;
    std::string message;
};
JobStatus jobStatus(const TestServer& server, const std::string& printer, int jobId);
// Waits until the job is completed, cancelled or aborted, or the time is up.
JobStatus waitForJobEnd(const TestServer& server, const std::string& printer, int jobId,
                        std::chrono::seconds limit = std::chrono::seconds(30));
// A page of the server's web interface, fetched from the machine itself; empty unless it answered
// 200 OK.
std::string webPage(const TestServer& server, const std::string& path);
ipp_status_t cancelJob(const TestServer& server, const std::string& printer, int jobId);
// The values of one of the printer's text, keyword or URI attributes.
std::vector<std::string> printerAttribute(const TestServer& server, const std::string& printer,
                                          const std::string& name);
// printer-state and printer-state-reasons, e.g. "stopped: offline-report".
std::string printerState(const TestServer& server, const std::string& printer);

} // namespace korvane::test
