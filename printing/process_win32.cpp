#include "process.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <windows.h>

namespace korvane {
namespace {

// How long a printer job has, after Ctrl+C, to reach its next spooler call and cancel itself.
constexpr DWORD CancelGraceMilliseconds = 5000;

std::atomic<int> noted{0};
std::atomic<bool> jobRunning{false};
HANDLE jobEnded = nullptr; // set while no printer job runs

// The console's events as the signals that mean the same on POSIX systems.
int signalFor(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    default: // the console closed, the user logs off, the system shuts down
        return SIGTERM;
    }
}

// Windows calls this on a thread of its own. After a closed console, a logoff or a shutdown it ends
// the process once this returns, so then this waits for the program's own way out.
BOOL WINAPI onConsoleControl(DWORD event) {
    const int signal = signalFor(event);
    int none = 0;
    if (!jobRunning || !noted.compare_exchange_strong(none, signal) ||
        WaitForSingleObject(jobEnded, CancelGraceMilliseconds) != WAIT_OBJECT_0) {
        std::_Exit(128 + signal);
    }
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        Sleep(INFINITE);
    }
    return TRUE;
}

} // namespace

// Windows gives a console program its standard handles by itself.
void prepareProcess() {
    jobEnded = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    if (jobEnded != nullptr) {
        SetConsoleCtrlHandler(onConsoleControl, TRUE);
    }
}

int terminationSignal() noexcept {
    return noted;
}

std::string terminationReason() {
    switch (noted) {
    case 0:
        return {};
    case SIGINT:
        return "Interrupt";
    case SIGBREAK:
        return "Break";
    default:
        return "Terminated";
    }
}

PrinterJobRunning::PrinterJobRunning() {
    if (jobEnded != nullptr) {
        ResetEvent(jobEnded);
    }
    jobRunning = true;
}

PrinterJobRunning::~PrinterJobRunning() {
    jobRunning = false;
    if (jobEnded != nullptr) {
        SetEvent(jobEnded);
    }
}

} // namespace korvane
