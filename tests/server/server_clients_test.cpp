// korvane-server with many clients at once: every job printed once, each client's jobs in its order.
#include "test_server.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <thread>
#include <vector>

namespace korvane::test {
namespace {

constexpr int Clients = 20;
constexpr int JobsPerClient = 50;

std::string jobText(int client, int job) {
    return "client " + std::to_string(client) + " job " + std::to_string(job) + "\r\n";
}

// Each client sends its jobs one after another without waiting for them to print, as lp does.
std::vector<int> submitAll(const TestServer& server, const std::string& printer, int client) {
    std::vector<int> jobIds;
    for (int job = 0; job < JobsPerClient; ++job) {
        const std::string name = "c" + std::to_string(client) + "-j" + std::to_string(job);
        const Submission submission = submitJob(
            server, printer, server.folder().write(name + ".txt", jobText(client, job)), "text/plain", name);
        EXPECT_EQ(submission.status, IPP_STATUS_OK) << name << ": " << submission.message;
        jobIds.push_back(submission.jobId);
    }
    return jobIds;
}

// The network printer's listener keeps what it received in order, connection after connection.
TEST(ServerClients, TwentyClientsPrintEveryJobOnceInTheirOrder) {
    TestServer server;

    std::vector<std::vector<int>> jobIds(Clients);
    std::vector<std::thread> clients;
    for (int client = 0; client < Clients; ++client) {
        clients.emplace_back([&, client] { jobIds[client] = submitAll(server, "socket", client); });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    for (int client = 0; client < Clients; ++client) {
        for (const int jobId : jobIds[client]) {
            const JobStatus status = waitForJobEnd(server, "socket", jobId, std::chrono::seconds(60));
            EXPECT_EQ(status.state, IPP_JSTATE_COMPLETED) << "job " << jobId << ": " << status.message;
        }
    }

    // Each job's stream is longer than its text, so the output is read again until every job's text
    // is there (or the time is up); a job printed twice still shows.
    std::map<int, std::string> printedJobs; // each client's job numbers, as "0 1 2 ..."
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int found = 0; found < Clients * JobsPerClient && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        printedJobs.clear();
        const std::string bytes = server.socketOutput();
        const std::regex printed("client ([0-9]+) job ([0-9]+)");
        found = 0;
        for (auto match = std::sregex_iterator(bytes.begin(), bytes.end(), printed);
             match != std::sregex_iterator(); ++match, ++found) {
            printedJobs[std::stoi((*match)[1])] += (*match)[2].str() + " ";
        }
    }
    std::string inOrder;
    for (int job = 0; job < JobsPerClient; ++job) {
        inOrder += std::to_string(job) + " ";
    }
    for (int client = 0; client < Clients; ++client) {
        EXPECT_EQ(printedJobs[client], inOrder) << "client " << client;
    }
}

} // namespace
} // namespace korvane::test
