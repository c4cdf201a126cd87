#include "pappl_job.h"

#include <memory>

namespace korvane::server {

JobOptions jobOptionsOf(pappl_job_t* job) {
    const std::unique_ptr<pappl_pr_options_t, decltype(&papplJobDeletePrintOptions)> printOptions(
        papplJobCreatePrintOptions(job, 0, false), papplJobDeletePrintOptions);
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0; printOptions && i < printOptions->num_vendor; ++i) {
        values.emplace_back(printOptions->vendor[i].name, printOptions->vendor[i].value);
    }
    return parseJobOptions(values);
}

bool failJob(pappl_job_t* job, const std::string& reason) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", reason.c_str());
    papplJobSetMessage(job, "%s", reason.c_str());
    return false;
}

} // namespace korvane::server
