#include "pdf_backend.h"

#include <cups/backend.h>

int main(int argc, char** argv) {
    const char* deviceUri = cupsBackendDeviceURI(argv);
    return korvane::preview::runPdfBackend(std::vector<std::string>(argv + 1, argv + argc),
                                           deviceUri != nullptr ? deviceUri : "", stdout, stderr);
}
