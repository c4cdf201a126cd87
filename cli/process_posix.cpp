#include "printing/spool_file_posix.h"
#include "process.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvane::cli {
namespace {

volatile std::sig_atomic_t noted = 0;
volatile std::sig_atomic_t jobRunning = 0;

extern "C" void onTerminationSignal(int signal) {
    if (jobRunning != 0 && noted == 0) {
        noted = signal;
        return;
    }
    removeSpoolFileForSignal();
    ::_exit(128 + signal);
}

void openStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) < 0) {
            // The lowest free number is this one, since those below are open.
            ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
}

void catchTerminationSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        // A signal ignored by whoever started us (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
            continue;
        }
        action = {};
        action.sa_handler = onTerminationSignal;
        action.sa_flags = SA_RESTART;
        sigfillset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

void prepareProcess() {
    openStandardDescriptors();
    catchTerminationSignals();
}

int terminationSignal() noexcept {
    return noted;
}

std::string terminationReason() {
    return noted != 0 ? ::strsignal(noted) : std::string();
}

PrinterJobRunning::PrinterJobRunning() {
    jobRunning = 1;
}

PrinterJobRunning::~PrinterJobRunning() {
    jobRunning = 0;
}

} // namespace korvane::cli
