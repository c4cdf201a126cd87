// Clients printing one-page text jobs at once, for bench/server_throughput.sh: each client prints its
// jobs one after another and times each from its submission until its spooler reports it ended.
//   korvane-server-clients ipp URI CLIENTS JOBS FOLDER
//       Print-Job of text/plain to the IPP printer URI (korvane-server);
//   korvane-server-clients cups HOST:PORT QUEUE KORVANE_PRINT CLIENTS JOBS FOLDER
//       korvane-print -P QUEUE through the CUPS scheduler at HOST:PORT.
// Prints the jobs, the seconds, jobs per second, the median and worst latency, and how many jobs
// did not complete.
#include "printing/cups_handles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cups/cups.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

using Connection = korvane::HttpConnection;
using Response = korvane::IppMessage;

struct Target {
    std::string host;
    int port = 0;
    std::string resource; // /ipp/print/NAME or /printers/NAME
    std::string uri;
};

Connection connect(const Target& target) {
    return Connection(httpConnect2(target.host.c_str(), target.port, nullptr, AF_INET,
                                   HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr));
}

ipp_t* request(ipp_op_t operation, const Target& target) {
    ipp_t* ipp = ippNewRequest(operation);
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, target.uri.c_str());
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return ipp;
}

// The job's id once the server has taken it, asked again while it is busy.
std::optional<int> printJob(const Target& target, const std::string& file) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        const Connection http = connect(target);
        if (!http) {
            return std::nullopt;
        }
        ipp_t* ipp = request(IPP_OP_PRINT_JOB, target);
        ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "text/plain");
        const Response response(cupsDoFileRequest(http.get(), ipp, target.resource.c_str(), file.c_str()));
        if (cupsLastError() == IPP_STATUS_ERROR_BUSY) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
            return std::nullopt;
        }
        return ippGetInteger(ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER), 0);
    }
    return std::nullopt;
}

// Runs korvane-print -P; the job's id is found by its name, the file's.
std::optional<int> printWithKorvanePrint(const Target& target, const std::string& server,
                                         const std::string& queue, const std::string& program,
                                         const std::string& file) {
    std::vector<std::string> arguments{program, "-q", "-H", server, "-P", queue, file};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    posix_spawn_file_actions_t quiet; // its page count on stderr
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const bool ran = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ) == 0 &&
                     waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    if (!ran) {
        return std::nullopt;
    }
    const std::string baseName = file.substr(file.rfind('/') + 1);
    const Connection http = connect(target);
    if (!http) {
        return std::nullopt;
    }
    ipp_t* ipp = request(IPP_OP_GET_JOBS, target);
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    const char* wanted[] = {"job-id", "job-name"};
    ippAddStrings(ipp, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const Response response(cupsDoRequest(http.get(), ipp, target.resource.c_str()));
    // One group of attributes per job, in no set order within it (CUPS gives the name first): a job's
    // id and name are paired at the separator that ends its group.
    int jobId = 0;
    bool named = false;
    for (ipp_attribute_t* attribute = response ? ippFirstAttribute(response.get()) : nullptr;;
         attribute = ippNextAttribute(response.get())) {
        const char* attributeName = attribute ? ippGetName(attribute) : nullptr;
        if (attributeName == nullptr) {
            if (named && jobId != 0) {
                return jobId;
            }
            if (attribute == nullptr) {
                return std::nullopt;
            }
            jobId = 0;
            named = false;
        } else if (std::string(attributeName) == "job-id") {
            jobId = ippGetInteger(attribute, 0);
        } else if (std::string(attributeName) == "job-name") {
            const std::string name = ippGetString(attribute, 0, nullptr);
            named = name == file || name == baseName;
        }
    }
}

// Waits until the job has ended; true when it completed.
bool waitForCompletion(const Target& target, int jobId) {
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < deadline) {
        const Connection http = connect(target);
        if (http) {
            ipp_t* ipp = request(IPP_OP_GET_JOB_ATTRIBUTES, target);
            ippAddInteger(ipp, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
            const Response response(cupsDoRequest(http.get(), ipp, target.resource.c_str()));
            const int state =
                response ? ippGetInteger(ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM), 0) : 0;
            if (state >= IPP_JSTATE_CANCELED) {
                return state == IPP_JSTATE_COMPLETED;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

int usage() {
    std::fputs("usage: korvane-server-clients ipp URI CLIENTS JOBS FOLDER\n"
               "       korvane-server-clients cups HOST:PORT QUEUE KORVANE_PRINT CLIENTS JOBS FOLDER\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "ipp" && argc == 6) || (mode == "cups" && argc == 8))) {
        return usage();
    }
    Target target;
    std::string server, queue, program;
    if (mode == "ipp") {
        target.uri = argv[2];
        char scheme[32], user[256], host[256], resource[1024];
        if (httpSeparateURI(HTTP_URI_CODING_ALL, argv[2], scheme, sizeof scheme, user, sizeof user, host,
                            sizeof host, &target.port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
            return usage();
        }
        target.host = host;
        target.resource = resource;
    } else {
        server = argv[2];
        queue = argv[3];
        program = argv[4];
        target.host = server.substr(0, server.find(':'));
        target.port = std::atoi(server.substr(server.find(':') + 1).c_str());
        target.resource = "/printers/" + queue;
        target.uri = "ipp://" + server + target.resource;
    }
    const int clients = std::atoi(argv[argc - 3]);
    const int jobs = std::atoi(argv[argc - 2]);
    const std::string folder = argv[argc - 1];

    std::mutex mutex;
    std::vector<double> latencies;
    int failed = 0;
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back([&, client] {
            for (int job = 0; job < jobs; ++job) {
                const std::string file =
                    folder + "/client" + std::to_string(client) + "-job" + std::to_string(job) + ".txt";
                std::ofstream(file) << "Client " << client << ", job " << job << ": one line on one page\r\n";
                const auto submitted = Clock::now();
                const std::optional<int> jobId =
                    mode == "ipp" ? printJob(target, file)
                                  : printWithKorvanePrint(target, server, queue, program, file);
                const bool completed = jobId && waitForCompletion(target, *jobId);
                const double milliseconds =
                    std::chrono::duration<double, std::milli>(Clock::now() - submitted).count();
                const std::lock_guard lock(mutex);
                latencies.push_back(milliseconds);
                failed += completed ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    std::printf(
        "%d jobs in %.2f s: %.1f jobs/s; latency median %.1f ms, worst %.1f ms; %d did not complete\n",
        static_cast<int>(latencies.size()), seconds, latencies.size() / seconds,
        latencies[(latencies.size() - 1) / 2], latencies.back(), failed);
    return failed == 0 ? 0 : 1;
}
