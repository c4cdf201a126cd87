#include "server_system.h"

#include "file_folder.h"
#include "format_check.h"
#include "interrupted_jobs.h"
#include "one_job_at_a_time.h"
#include "printer_attributes.h"
#include "printer_driver.h"
#include "state_file.h"
#include "text_job.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace korvane::server {
namespace {

constexpr const char* RawFormat = "application/vnd.cups-raw";

const char* option(const char* name, int count, cups_option_t* options) {
    return cupsGetOption(name, count, options);
}

pappl_loglevel_t logLevel(const char* name) {
    const std::string_view level = name ? name : "warn";
    if (level == "debug") {
        return PAPPL_LOGLEVEL_DEBUG;
    }
    if (level == "info") {
        return PAPPL_LOGLEVEL_INFO;
    }
    if (level == "error") {
        return PAPPL_LOGLEVEL_ERROR;
    }
    if (level == "fatal") {
        return PAPPL_LOGLEVEL_FATAL;
    }
    return PAPPL_LOGLEVEL_WARN;
}

// Documents PAPPL cannot type by their first bytes are taken as the printer's own language.
const char* typeDocument(const unsigned char*, std::size_t, void*) {
    return RawFormat;
}

} // namespace

std::string dataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return data;
    }
    if (::getuid() == 0) {
        return "/var/lib";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/.local/share";
}

std::string stateFilePath() {
    return dataFolder() + "/" + ServerName + ".state";
}

pappl_system_t* makeSystem(int optionCount, cups_option_t* options, void*) {
    int port = 0;
    if (const char* value = option("server-port", optionCount, options)) {
        char* end = nullptr;
        const long number = std::strtol(value, &end, 10);
        if (*end != '\0' || number < 0 || number > 65535) {
            std::fprintf(stderr, "korvane-server: bad server-port value '%s'\n", value);
            return nullptr;
        }
        port = static_cast<int>(number);
    }
    static const std::string statePath = stateFilePath();
    if (!printJobsOneAtATime() || !refuseUnsupportedFormats() || !saveJobsAsTheyCome(statePath) ||
        !mendPrinterAttributes() || !keepEveryJobInAFileFolder()) {
        std::fprintf(stderr, "korvane-server: this PAPPL library is not the one it was built for\n");
        return nullptr;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(statePath).parent_path(), ignored);
    const char* spoolOption = option("spool-directory", optionCount, options);
    const std::string spool = spoolOption ? spoolOption : dataFolder() + "/" + ServerName + ".d";
    pappl_system_t* system = papplSystemCreate(
        PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE | PAPPL_SOPTIONS_WEB_LOG, ServerName, port,
        "_print,_universal", spool.c_str(), option("log-file", optionCount, options),
        logLevel(option("log-level", optionCount, options)), option("auth-service", optionCount, options),
        false);
    if (system == nullptr) {
        std::fprintf(stderr, "korvane-server: cannot create the server: %s\n", std::strerror(errno));
        return nullptr;
    }
    if (const char* group = option("admin-group", optionCount, options)) {
        papplSystemSetAdminGroup(system, group);
    }
    if (const char* group = option("print-group", optionCount, options)) {
        papplSystemSetDefaultPrintGroup(system, group);
    }
    if (!option("private-server", optionCount, options)) {
        // Loopback unless a network is named: an office opens it on purpose.
        const char* listen = option("listen-hostname", optionCount, options);
        if (!papplSystemAddListeners(system, listen ? listen : "localhost")) {
            std::fprintf(stderr, "korvane-server: cannot listen on %s: %s\n", listen ? listen : "localhost",
                         std::strerror(errno));
            papplSystemDelete(system);
            return nullptr;
        }
    }
    papplSystemSetPrinterDrivers(system, static_cast<int>(std::size(Drivers)), Drivers, nullptr, setUpPrinter,
                                 setUpDriver, nullptr);
    papplSystemAddMIMEFilter(system, "text/plain", RawFormat, printTextJob, nullptr);
    papplSystemSetMIMECallback(system, typeDocument, nullptr);
    requeueInterruptedJobs(statePath);
    papplSystemLoadState(system, statePath.c_str());
    startLoadedJobs(system);
    keepStateSaved(system);
    return system;
}

} // namespace korvane::server
