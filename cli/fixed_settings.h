#pragma once

#include "options.h"
#include "printing/job_settings.h"

namespace korvane::cli {

// The settings of a command-line job: fixed for its whole run.
class FixedSettings final : public JobSettings {
public:
    FixedSettings(const JobOptions& options, std::string printerName)
        : options_(options), printerName_(std::move(printerName)) {}

    std::string printerName() override { return printerName_; }
    int printMode() override { return options_.mode; }
    bool convertToOem() override { return options_.convert; }
    double pageLines() override { return options_.pageLines; }
    bool automaticFeed() override { return !options_.manualPageLength.has_value(); }
    double manualPageLength() override { return options_.manualPageLength.value_or(0); }

private:
    const JobOptions& options_;
    std::string printerName_;
};

} // namespace korvane::cli
