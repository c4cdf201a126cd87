#include "process.h"
#include "spool_file_posix.h"
#include "work_folder.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvane {
namespace {

// How long a printer job has, after a signal, to reach its next spooler call and cancel itself; one
// that waits longer (on its file, or on a scheduler that takes nothing) is ended where it stands.
constexpr unsigned CancelGraceSeconds = 5;

volatile std::sig_atomic_t noted = 0;
volatile std::sig_atomic_t jobRunning = 0;

[[noreturn]] void endAtOnce(int signal) {
    removeSpoolFileForSignal();
    removeWorkFolderForSignal();
    ::_exit(128 + signal);
}

extern "C" void onTerminationSignal(int signal) {
    if (jobRunning != 0 && noted == 0) {
        noted = signal;
        ::alarm(CancelGraceSeconds);
        return;
    }
    endAtOnce(signal);
}

extern "C" void onGraceEnded(int) {
    endAtOnce(noted);
}

void openStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) < 0) {
            // The lowest free number is this one, since those below are open.
            ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
}

void catchSignal(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigfillset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void catchTerminationSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        // A signal ignored by whoever started us (nohup, a background job) stays ignored.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_IGN) {
            catchSignal(signal, onTerminationSignal);
        }
    }
    catchSignal(SIGALRM, onGraceEnded);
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

} // namespace korvane
