#include "process.h"

namespace korvane {

// Windows gives a console program its standard handles and ends it on Ctrl+C by itself.
void prepareProcess() {}

int terminationSignal() noexcept {
    return 0;
}

std::string terminationReason() {
    return {};
}

PrinterJobRunning::PrinterJobRunning() = default;
PrinterJobRunning::~PrinterJobRunning() = default;

} // namespace korvane
