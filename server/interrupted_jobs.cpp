#include "interrupted_jobs.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace korvane::server {
namespace {

constexpr int PendingState = IPP_JSTATE_PENDING;
constexpr int ProcessingState = IPP_JSTATE_PROCESSING;

bool startPrinterJobs(pappl_system_t* system, void*) {
    papplSystemIteratePrinters(
        system,
        [](pappl_printer_t* printer, void*) {
            if (papplPrinterGetState(printer) != IPP_PSTATE_STOPPED &&
                papplPrinterGetNumberOfActiveJobs(printer) > 0) {
                papplPrinterResume(printer); // for a printer that is not stopped: look for jobs to print
            }
        },
        nullptr);
    return false; // once
}

} // namespace

void requeueInterruptedJobs(const std::string& statePath) {
    std::ifstream in(statePath);
    if (!in) {
        return; // the first start
    }
    const std::regex processing(" state=\"" + std::to_string(ProcessingState) + "\"");
    const std::regex startTime(" processing=\"[0-9]*\"");
    const std::string pending = " state=\"" + std::to_string(PendingState) + "\"";
    std::vector<std::string> lines;
    bool changed = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("Job ") && std::regex_search(line, processing)) {
            line = std::regex_replace(std::regex_replace(line, processing, pending), startTime, "");
            changed = true;
        }
        lines.push_back(line);
    }
    in.close();
    if (!changed) {
        return;
    }
    const std::string temporary = statePath + ".requeue";
    {
        std::ofstream out(temporary);
        std::error_code ignored; // the file keeps its permissions: it is PAPPL's
        std::filesystem::permissions(temporary, std::filesystem::status(statePath).permissions(), ignored);
        for (const std::string& line : lines) {
            out << line << '\n';
        }
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), statePath.c_str()) != 0) {
        std::remove(temporary.c_str());
    }
}

void startLoadedJobs(pappl_system_t* system) {
    papplSystemAddTimerCallback(system, std::time(nullptr), 0, startPrinterJobs, nullptr);
}

} // namespace korvane::server
