#include "printer_attributes.h"

#include "pappl_own.h"

#include <pappl/pappl.h>
#include <vector>

// PAPPL puts a printer's attributes into a response here; the definition below takes its place.
extern "C" void _papplPrinterCopyAttributesNoLock(pappl_printer_t* printer, pappl_client_t* client,
                                                  cups_array_t* requested, const char* format);

namespace korvane::server {
namespace {

using CopyAttributes = void (*)(pappl_printer_t*, pappl_client_t*, cups_array_t*, const char*);

CopyAttributes papplCopyAttributes = nullptr;

// The addresses PAPPL gives this client, in its order: ipp: unless only TLS is allowed from afar,
// ipps: for a client on another machine when TLS is on.
void matchSecurityToAddresses(pappl_client_t* client, ipp_t* response) {
    ipp_attribute_t* security = ippFindAttribute(response, "uri-security-supported", IPP_TAG_ZERO);
    if (security == nullptr) {
        return;
    }
    pappl_system_t* system = papplClientGetSystem(client);
    const bool local = httpAddrLocalhost(httpGetAddress(papplClientGetHTTP(client)));
    std::vector<const char*> values;
    if (local || !papplSystemGetTLSOnly(system)) {
        values.push_back("none");
    }
    if (!local && (papplSystemGetOptions(system) & PAPPL_SOPTIONS_NO_TLS) == 0) {
        values.push_back("tls");
    }
    if (values.empty() || ippGetCount(security) == static_cast<int>(values.size())) {
        return;
    }
    ippDeleteAttribute(response, security);
    ippAddStrings(response, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "uri-security-supported",
                  static_cast<int>(values.size()), nullptr, values.data());
}

void giveTheRealId(pappl_printer_t* printer, ipp_t* response) {
    ipp_attribute_t* id = ippFindAttribute(response, "printer-id", IPP_TAG_INTEGER);
    if (id != nullptr && ippGetInteger(id, 0) != papplPrinterGetID(printer)) {
        ippSetInteger(response, &id, 0, papplPrinterGetID(printer));
    }
}

// IPP counts printer-up-time from 1; PAPPL gives 0 in a printer's first second.
void startUpTimeAtOne(ipp_t* response) {
    ipp_attribute_t* upTime = ippFindAttribute(response, "printer-up-time", IPP_TAG_INTEGER);
    if (upTime != nullptr && ippGetInteger(upTime, 0) < 1) {
        ippSetInteger(response, &upTime, 0, 1);
    }
}

} // namespace

bool mendPrinterAttributes() {
    papplCopyAttributes = papplOwn<CopyAttributes>("_papplPrinterCopyAttributesNoLock");
    return papplCopyAttributes != nullptr;
}

} // namespace korvane::server

using namespace korvane::server;

extern "C" void _papplPrinterCopyAttributesNoLock(pappl_printer_t* printer, pappl_client_t* client,
                                                  cups_array_t* requested, const char* format) {
    papplCopyAttributes(printer, client, requested, format);
    ipp_t* response = papplClientGetResponse(client);
    matchSecurityToAddresses(client, response);
    giveTheRealId(printer, response);
    startUpTimeAtOne(response);
}
