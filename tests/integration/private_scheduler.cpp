/*
 * Starts, inspects and stops a CUPS scheduler that lives in its own folder, for use by the
 * integration tests. The cups-private script does the starting and stopping and leaves small files
 * in the folder, from which the address, the process number and the state folder are read. Printed
 * jobs are read as .prn files from the output folder, while job states are asked from the
 * scheduler itself. Only an object that started its scheduler stops it and removes the folder.
 */
#include "private_scheduler.h"

#include "printing/spooler_cups.h"
#include "program_run.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cups/cups.h>
#include <fstream>
#include <span>
#include <stdexcept>
#include <thread>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string CupsPrivate = KORVANE_SCRIPTS_DIR "/cups-private";

// Gives an empty text when the file is missing or empty, which the attaching constructor uses to
// tell that no scheduler runs.
std::string firstLineOf(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

fs::path freshFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvane-cups-XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so pattern holds the real name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder for a private scheduler");
    }
    return pattern;
}

// A zombie counts as ended, since a killed process stays listed until its parent collects it. When
// the process is gone the file cannot be read and the answer is false.
bool isRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in brackets may itself hold brackets, so the last one is used. In "812 (cupsd) S 1"
    // it stands at index 10 and the state letter at 12.
    const auto afterName = content.rfind(')');
    return afterName != std::string::npos && content.substr(afterName + 2, 1) != "Z";
}

} // namespace

// Starts a scheduler in a new folder and throws with the script's error text if that fails. The
// extra options go to the script unchanged, after the queues and the default queue.
PrivateScheduler::PrivateScheduler(const std::vector<std::string>& queues, const std::string& defaultQueue,
                                   const std::vector<std::string>& options)
    : folder_(freshFolder()), owned_(true) {
    std::vector<std::string> command{CupsPrivate, "start", folder_.string()};
    for (const std::string& queue : queues) {
        command.insert(command.end(), {"--queue", queue});
    }
    if (!defaultQueue.empty()) {
        command.insert(command.end(), {"--default", defaultQueue});
    }
    command.insert(command.end(), options.begin(), options.end());
    if (const ProgramResult started = runProgram(command); started.status != 0) {
        throw std::runtime_error("cannot start a private CUPS scheduler: " + started.err);
    }
    server_ = firstLineOf(folder_ / "server");
}

// Joins a scheduler that something else started, so it must not end it. The address is read from
// folder_, which therefore has to be initialised before server_.
PrivateScheduler::PrivateScheduler(Attached, fs::path folder)
    : folder_(std::move(folder)), server_(firstLineOf(folder_ / "server")) {
    if (server_.empty()) {
        throw std::runtime_error("no private CUPS scheduler runs in " + folder_.string());
    }
}

PrivateScheduler::~PrivateScheduler() {
    if (owned_) {
        // The script needs the folder to find the scheduler, so stopping comes before removal. The
        // error code keeps a failed removal from throwing out of the destructor.
        runProgram({CupsPrivate, "stop", folder_.string()});
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
}

// Made at the first call and kept until the program ends. When KORVANE_TEST_CUPS_DIR names a
// folder, several test programs can use the one scheduler there; unset or empty, this program
// starts its own.
PrivateScheduler& PrivateScheduler::shared() {
    static const std::unique_ptr<PrivateScheduler> scheduler = [] {
        if (const char* folder = std::getenv("KORVANE_TEST_CUPS_DIR"); folder != nullptr && *folder != '\0') {
            return std::unique_ptr<PrivateScheduler>(new PrivateScheduler(Attached{}, folder));
        }
        return std::make_unique<PrivateScheduler>(sharedQueues(), sharedDefaultQueue());
    }();
    return *scheduler;
}

// Keep in step with the fixture that starts the shared scheduler (tests/integration/CMakeLists.txt).
const std::vector<std::string>& PrivateScheduler::sharedQueues() {
    // The order counts, since tests pick queues by position. The default queue, Korvane-Mike, is
    // first neither in this list nor by alphabet, so taking the first queue cannot pass for
    // finding the default.
    static const std::vector<std::string> queues{"Korvane-Zulu", "Korvane-Alpha", "Korvane-Mike"};
    return queues;
}

const std::string& PrivateScheduler::sharedDefaultQueue() {
    static const std::string queue = "Korvane-Mike";
    return queue;
}

// Returns the contents of the queue's finished output files, or nothing if the queue has no output
// folder yet.
std::vector<std::string> PrivateScheduler::printedJobs(const std::string& queue) const {
    std::vector<fs::path> files;
    const fs::path output = folder_ / "output" / queue;
    if (fs::exists(output)) {
        for (const auto& entry : fs::directory_iterator(output)) {
            if (entry.path().extension() == ".prn") {
                files.push_back(entry.path());
            }
        }
    }
    // A directory is listed in no fixed order. Sorting by name gives the order that callers rely
    // on when they take the last job as the newest.
    std::sort(files.begin(), files.end());
    std::vector<std::string> jobs;
    for (const fs::path& file : files) {
        jobs.push_back(readWholeFile(file.string()));
    }
    return jobs;
}

// Looks every 10 ms for up to 30 s. On timeout it returns the jobs there are and does not throw,
// so callers have to check the size; it may also return more than count.
std::vector<std::string> PrivateScheduler::waitForJobs(const std::string& queue, std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::vector<std::string> jobs = printedJobs(queue);
    while (jobs.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        jobs = printedJobs(queue);
    }
    return jobs;
}

std::vector<PrivateScheduler::Job> PrivateScheduler::jobs(const std::string& queue) const {
    const CupsServerAddress address = parseCupsServer(server_, 631);
    http_t* http = httpConnect2(address.host.c_str(), address.port, nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
    if (http == nullptr) {
        throw std::runtime_error("cannot reach the private scheduler " + server_);
    }
    cups_job_t* list = nullptr;
    // The 0 asks for the jobs of all users, and CUPS_WHICHJOBS_ALL includes finished and cancelled
    // ones.
    const int count = cupsGetJobs2(http, &list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<Job> result;
    // cupsGetJobs2 returns -1 on failure, which max turns into an empty list.
    for (const cups_job_t& job : std::span(list, static_cast<std::size_t>(std::max(count, 0)))) {
        result.push_back({job.id, job.title, job.state});
    }
    cupsFreeJobs(count, list);
    httpClose(http);
    std::sort(result.begin(), result.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return result;
}

// Searches from the highest job number down, so of several jobs with one title the newest counts.
// Without a match it returns 0, which is no IPP job state, as those start at 3.
int PrivateScheduler::jobState(const std::string& queue, const std::string& title) const {
    const std::vector<Job> all = jobs(queue);
    const auto newest =
        std::find_if(all.rbegin(), all.rend(), [&](const Job& job) { return job.title == title; });
    return newest != all.rend() ? newest->state : 0;
}

std::string PrivateScheduler::configFolder() const {
    return firstLineOf(folder_ / "state") + "/etc";
}

// Puts the server right after the program name, so {"cancel", "-a"} runs as cancel -h SERVER -a.
// The command must not be empty, and a failing program throws.
void PrivateScheduler::administer(const std::vector<std::string>& command) const {
    std::vector<std::string> full{command.front(), "-h", server_};
    full.insert(full.end(), command.begin() + 1, command.end());
    if (const ProgramResult result = runProgram(full); result.status != 0) {
        throw std::runtime_error(command.front() + " failed: " + result.err);
    }
}

// Read from the file on each call, because a restart gives the scheduler a new number. Throws if
// the file holds no number.
pid_t PrivateScheduler::schedulerPid() const {
    return std::stoi(firstLineOf(folder_ / "cupsd.pid"));
}

void PrivateScheduler::restartScheduler() const {
    if (const ProgramResult result = runProgram({CupsPrivate, "restart", folder_.string()}); result.status != 0) {
        throw std::runtime_error("cups-private restart failed: " + result.err);
    }
}

// A stopped process keeps its connections open but answers nothing, so clients see silence and not
// a refused connection.
void PrivateScheduler::freezeScheduler() const {
    ::kill(schedulerPid(), SIGSTOP);
}

void PrivateScheduler::resumeScheduler() const {
    ::kill(schedulerPid(), SIGCONT);
}

void PrivateScheduler::killScheduler(int signal) const {
    // Kept in a variable, so the wait below watches the process that got the signal. The wait ends
    // after 10 s even if that process still runs.
    const pid_t pid = schedulerPid();
    ::kill(pid, signal);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (isRunning(pid) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace korvane::test
