#pragma once

#include <string>

namespace korvane {

// Readies the process for a run: standard input, output and error open (onto the null device
// where they were closed, so that no file of the job takes their place), and SIGINT, SIGTERM and
// SIGHUP caught. Such a signal removes a spool file and a work folder (work_folder.h) and ends the program at
// once with 128 plus its number, unless a printer job is running: see PrinterJobRunning.
void prepareProcess();

// The signal that asked the program to end while a printer job ran; 0 when none did.
int terminationSignal() noexcept;
// That signal's description ("Interrupt", "Terminated", ...); empty when none was noted.
std::string terminationReason();

// While one lives, a termination signal is only noted: the job fails at its next spooler call and
// cancels its document on its normal way out. A second signal, or a job that does not come to a
// spooler call within a few seconds, ends the program at once.
class PrinterJobRunning {
public:
    PrinterJobRunning();
    ~PrinterJobRunning();
    PrinterJobRunning(const PrinterJobRunning&) = delete;
    PrinterJobRunning& operator=(const PrinterJobRunning&) = delete;
};

} // namespace korvane
