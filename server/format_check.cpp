#include "format_check.h"

#include "pappl_own.h"

#include <memory>
#include <pappl/pappl.h>

// PAPPL checks a request's document attributes here; the definition below takes its place.
extern "C" bool _papplJobValidateDocumentAttributes(pappl_client_t* client);

namespace korvane::server {
namespace {

using ValidateDocument = bool (*)(pappl_client_t*);

ValidateDocument papplValidateDocument = nullptr;

// The format PAPPL found in the document's first bytes, when the client left it to the printer.
const char* documentFormat(ipp_t* request) {
    ipp_attribute_t* format = ippFindAttribute(request, "document-format-detected", IPP_TAG_MIMETYPE);
    if (format == nullptr) {
        format = ippFindAttribute(request, "document-format", IPP_TAG_MIMETYPE);
    }
    return format ? ippGetString(format, 0, nullptr) : nullptr;
}

bool printerTakes(pappl_printer_t* printer, const char* format) {
    const std::unique_ptr<ipp_t, decltype(&ippDelete)> attributes(papplPrinterGetDriverAttributes(printer),
                                                                  ippDelete);
    return ippContainsString(
        ippFindAttribute(attributes.get(), "document-format-supported", IPP_TAG_MIMETYPE), format);
}

} // namespace

bool refuseUnsupportedFormats() {
    papplValidateDocument = papplOwn<ValidateDocument>("_papplJobValidateDocumentAttributes");
    return papplValidateDocument != nullptr;
}

} // namespace korvane::server

using namespace korvane::server;

extern "C" bool _papplJobValidateDocumentAttributes(pappl_client_t* client) {
    if (!papplValidateDocument(client)) {
        return false;
    }
    ipp_t* request = papplClientGetRequest(client);
    const char* format = documentFormat(request);
    if (ippGetOperation(request) == IPP_OP_CREATE_JOB || format == nullptr ||
        printerTakes(papplClientGetPrinter(client), format)) {
        return true; // Create-Job: the document comes with Send-Document
    }
    papplClientRespondIPP(client, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED,
                          "The printer does not print %s documents.", format);
    if (ipp_attribute_t* given = ippFindAttribute(request, "document-format", IPP_TAG_MIMETYPE)) {
        ipp_t* response = papplClientGetResponse(client);
        ipp_attribute_t* unsupported = ippCopyAttribute(response, given, 0);
        ippSetGroupTag(response, &unsupported, IPP_TAG_UNSUPPORTED_GROUP);
    }
    return false;
}
