#include "pdf_device.h"

#include "preview/pdf_queue.h"
#include "server_system.h"

#include <filesystem>
#include <pappl/pappl.h>
#include <string>

namespace korvane::server {
namespace {

// Any folder can be named with `add -v korvane-pdf:/FOLDER`; the web page's list of devices offers
// one in the server's data folder, made when it is first listed, so a PDF printer can be added there.
bool listDefaultFolder(pappl_device_cb_t found, void* data, pappl_deverror_cb_t failed, void* failedData) {
    const std::string folder = dataFolder() + "/" + PdfDeviceScheme;
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) {
        failed(("Cannot make the PDF folder " + folder + ": " + error.message()).c_str(), failedData);
        return false;
    }
    const std::string uri = std::string(PdfDeviceScheme) + ":" + folder;
    return found(("Korvane PDF into " + folder).c_str(), uri.c_str(), "MFG:Korvane;MDL:PDF;", data);
}

bool openFolder(pappl_device_t* device, const char* deviceUri, const char*) {
    try {
        const preview::PdfQueue queue = preview::parseDeviceUri(deviceUri);
        if (const std::string problem = preview::pdfFolderProblem(queue.folder); !problem.empty()) {
            papplDeviceError(device, "Cannot write PDF files to %s: %s", queue.folder.c_str(),
                             problem.c_str());
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        papplDeviceError(device, "%s", error.what());
        return false;
    }
}

void closeFolder(pappl_device_t*) {}

ssize_t readNothing(pappl_device_t*, void*, std::size_t) {
    return 0;
}

ssize_t takeNothing(pappl_device_t*, const void*, std::size_t bytes) {
    return static_cast<ssize_t>(bytes);
}

pappl_preason_t noReasons(pappl_device_t*) {
    return PAPPL_PREASON_NONE;
}

} // namespace

void addPdfDeviceScheme() {
    // PAPPL adds its own schemes when it first lists devices, but only while it knows none.
    papplDeviceList(
        PAPPL_DEVTYPE_FILE, [](const char*, const char*, const char*, void*) { return true; }, nullptr,
        nullptr, nullptr);
    papplDeviceAddScheme(PdfDeviceScheme, PAPPL_DEVTYPE_CUSTOM_LOCAL, listDefaultFolder, openFolder,
                         closeFolder, readNothing, takeNothing, noReasons, nullptr);
}

} // namespace korvane::server
