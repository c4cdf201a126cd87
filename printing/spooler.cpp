#include "spooler.h"

namespace korvane {

// A spooler without job numbers has nothing to ask about and nothing to cancel.
JobFate Spooler::jobFate(const std::string&, std::int64_t) {
    return JobFate::Unknowable;
}

void Spooler::cancelJob(const std::string&, std::int64_t) {}

} // namespace korvane
