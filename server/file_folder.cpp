#include "file_folder.h"

#include "pappl_own.h"

#include <cstring>
#include <pappl/pappl.h>
#include <string>
#include <sys/stat.h>

namespace korvane::server {
namespace {

using OpenDevice = pappl_device_t* (*)(const char*, const char*, pappl_deverror_cb_t, void*);

OpenDevice papplOpenDevice = nullptr;

constexpr const char* FileExtension = ".prn";

// The folder of a file:///FOLDER device; empty for any other device.
std::string folderOf(const char* deviceUri) {
    char scheme[32], user[32], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, deviceUri, scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK ||
        std::strcmp(scheme, "file") != 0 || std::strchr(resource, '?') != nullptr) {
        return {};
    }
    struct stat status {};
    return ::stat(resource, &status) == 0 && S_ISDIR(status.st_mode) ? resource : std::string{};
}

// The name of the file PAPPL makes of a job's name: control, 8-bit and slash characters become _.
std::string fileNameOf(const std::string& jobName) {
    std::string name = jobName;
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte >= 0x7F || c == '/') {
            c = '_';
        }
    }
    return name + FileExtension;
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The job's own name, else NAME-2, NAME-3, ...: the first that no file in folder has yet. Jobs on
// one printer run one at a time, so no other job takes the name before PAPPL makes the file.
std::string freeJobName(const std::string& folder, const std::string& jobName) {
    std::string name = jobName;
    for (int number = 2; exists(folder + "/" + fileNameOf(name)); ++number) {
        name = jobName + "-" + std::to_string(number);
    }
    return name;
}

} // namespace

bool keepEveryJobInAFileFolder() {
    papplOpenDevice = papplOwn<OpenDevice>("papplDeviceOpen");
    return papplOpenDevice != nullptr;
}

} // namespace korvane::server

using namespace korvane::server;

extern "C" pappl_device_t* papplDeviceOpen(const char* deviceUri, const char* name,
                                           pappl_deverror_cb_t failed, void* failedData) {
    const std::string folder = name != nullptr ? folderOf(deviceUri) : std::string{};
    if (folder.empty()) {
        return papplOpenDevice(deviceUri, name, failed, failedData);
    }
    return papplOpenDevice(deviceUri, freeJobName(folder, name).c_str(), failed, failedData);
}
