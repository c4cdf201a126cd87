#include "printer_driver.h"

#include "escp_graphics.h"
#include "job_options.h"
#include "pdf_device.h"
#include "preview/pdf_queue.h"
#include "raster_job.h"
#include "raw_job.h"

#include <array>
#include <cstring>
#include <string>

namespace korvane::server {
namespace {

// The DOS code pages the engine converts to, with the ANSI page that goes with each, as IPP
// keywords (which cannot hold a colon): 1251-866 for 1251:866.
constexpr std::array CodePagePairs = {"1252-437", "1252-850", "1250-852", "1251-866",
                                      "1253-737", "1254-857", "1255-862", "1257-775"};

void addVendorAttributes(pappl_pr_driver_data_t* data, ipp_t* attributes) {
    const std::array<std::string_view, 7> names = {
        ModeAttribute,    PageLinesAttribute, FeedAttribute, PageLengthAttribute,
        ConvertAttribute, CodePagesAttribute, PinsAttribute};
    data->num_vendor = static_cast<int>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        data->vendor[i] = names[i].data(); // the constants are literals, so they end in a NUL
    }
    const auto name = [](std::string_view attribute, const char* suffix) {
        return std::string(attribute) + suffix;
    };
    std::array<const char*, std::size(ModeKeywords)> modes{};
    for (std::size_t i = 0; i < modes.size(); ++i) {
        modes[i] = ModeKeywords[i].data();
    }
    ippAddStrings(attributes, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD),
                  name(ModeAttribute, "-supported").c_str(), static_cast<int>(modes.size()), nullptr,
                  modes.data());
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD),
                 name(ModeAttribute, "-default").c_str(), nullptr, ModeKeywords[0].data());
    for (const std::string_view lines : {PageLinesAttribute, PageLengthAttribute}) {
        ippAddRange(attributes, IPP_TAG_PRINTER, name(lines, "-supported").c_str(), MinimumLines,
                    MaximumLines);
        ippAddInteger(attributes, IPP_TAG_PRINTER, IPP_TAG_INTEGER, name(lines, "-default").c_str(), 66);
    }
    const char* feeds[] = {"automatic", "manual"};
    ippAddStrings(attributes, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD),
                  name(FeedAttribute, "-supported").c_str(), 2, nullptr, feeds);
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD),
                 name(FeedAttribute, "-default").c_str(), nullptr, feeds[0]);
    const char convertValues[] = {1, 0};
    ippAddBooleans(attributes, IPP_TAG_PRINTER, name(ConvertAttribute, "-supported").c_str(), 2,
                   convertValues);
    ippAddBoolean(attributes, IPP_TAG_PRINTER, name(ConvertAttribute, "-default").c_str(), 1);
    ippAddStrings(attributes, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD),
                  name(CodePagesAttribute, "-supported").c_str(), static_cast<int>(CodePagePairs.size()),
                  nullptr, CodePagePairs.data());
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, name(CodePagesAttribute, "-default").c_str(),
                 nullptr, codePagesKeyword(defaultCodePages()).c_str());
    const int pins[] = {9, 24};
    ippAddIntegers(attributes, IPP_TAG_PRINTER, IPP_TAG_INTEGER, name(PinsAttribute, "-supported").c_str(), 2,
                   pins);
    ippAddInteger(attributes, IPP_TAG_PRINTER, IPP_TAG_INTEGER, name(PinsAttribute, "-default").c_str(), 9);
}

// What IPP Everywhere clients look for that PAPPL leaves to the driver.
void addEverywhereAttributes(ipp_t* attributes) {
    ippAddBoolean(attributes, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD),
                 "print-rendering-intent-default", nullptr, "auto");
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD),
                 "print-rendering-intent-supported", nullptr, "auto");
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD),
                 "pwg-raster-document-sheet-back", nullptr, "normal");
    const char* overrides[] = {"document-number", "pages"};
    ippAddStrings(attributes, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "overrides-supported", 2,
                  nullptr, overrides);
}

// Identify-Printer rings the printer's bell.
void ringBell(pappl_printer_t* printer, pappl_identify_actions_t, const char*) {
    if (pappl_device_t* device = papplPrinterOpenDevice(printer)) {
        papplDevicePuts(device, "\a");
        papplDeviceFlush(device);
        papplPrinterCloseDevice(printer);
    }
}

void setMedia(pappl_pr_driver_data_t* data) {
    static const char* const media[] = {"na_letter_8.5x11in", "iso_a4_210x297mm", "na_legal_8.5x14in"};
    data->num_media = static_cast<int>(std::size(media));
    std::copy(std::begin(media), std::end(media), data->media);
    data->num_source = 1;
    data->source[0] = "tractor";
    data->left_right = 635; // hundredths of a millimetre: the head does not reach the paper's edge
    data->bottom_top = 635;
    pwg_media_t* letter = pwgMediaForPWG(media[0]);
    data->media_default.size_width = letter->width;
    data->media_default.size_length = letter->length;
    data->media_default.left_margin = data->media_default.right_margin = data->left_right;
    data->media_default.bottom_margin = data->media_default.top_margin = data->bottom_top;
    std::strncpy(data->media_default.size_name, media[0], sizeof data->media_default.size_name - 1);
    std::strncpy(data->media_default.source, data->source[0], sizeof data->media_default.source - 1);
    std::strncpy(data->media_default.type, "stationery", sizeof data->media_default.type - 1);
    data->media_ready[0] = data->media_default;
    data->num_type = 1;
    data->type[0] = "stationery";
}

} // namespace

pappl_pr_driver_t Drivers[2] = {
    {EscpDriverName, "Korvane ESC/P dot-matrix printer", "MFG:Epson;CMD:ESCP;", nullptr},
    {PdfDriverName, "Korvane PDF printer (ESC/P rendered to PDF)", nullptr, nullptr},
};

bool setUpDriver(pappl_system_t* system, const char* driverName, const char* deviceUri, const char*,
                 pappl_pr_driver_data_t* data, ipp_t** attributes, void*) {
    const bool pdf = std::strcmp(driverName, PdfDriverName) == 0;
    if (!pdf && std::strcmp(driverName, EscpDriverName) != 0) {
        return false;
    }
    const bool pdfDevice = std::string_view(deviceUri).starts_with(std::string(PdfDeviceScheme) + ":");
    if (pdf != pdfDevice) {
        papplLog(system, PAPPL_LOGLEVEL_ERROR, "The driver %s does not print on %s: %s.", driverName,
                 deviceUri,
                 pdf ? "a PDF printer's device is korvane-pdf:/FOLDER"
                     : "korvane-pdf:/FOLDER needs -m korvane-pdf");
        return false;
    }
    if (pdf) {
        try {
            preview::parseDeviceUri(deviceUri);
        } catch (const std::exception& error) {
            papplLog(system, PAPPL_LOGLEVEL_ERROR, "%s", error.what());
            return false;
        }
    }
    std::strncpy(data->make_and_model, pdf ? "Korvane PDF printer" : "Korvane ESC/P dot-matrix printer",
                 sizeof data->make_and_model - 1);
    data->format = "application/vnd.cups-raw";
    data->printfile_cb = printRawJob;
    data->rstartjob_cb = startRasterJob;
    data->rstartpage_cb = startRasterPage;
    data->rwriteline_cb = writeRasterLine;
    data->rendpage_cb = endRasterPage;
    data->rendjob_cb = endRasterJob;
    data->ppm = 2;
    data->kind = PAPPL_KIND_DOCUMENT;
    data->color_supported = PAPPL_COLOR_MODE_MONOCHROME | PAPPL_COLOR_MODE_AUTO;
    data->color_default = PAPPL_COLOR_MODE_MONOCHROME;
    data->raster_types = PAPPL_PWG_RASTER_TYPE_BLACK_1 | PAPPL_PWG_RASTER_TYPE_SGRAY_8;
    data->force_raster_type = PAPPL_PWG_RASTER_TYPE_BLACK_1;
    data->content_default = PAPPL_CONTENT_AUTO;
    data->quality_default = IPP_QUALITY_NORMAL;
    data->scaling_default = PAPPL_SCALING_AUTO;
    data->sides_supported = PAPPL_SIDES_ONE_SIDED;
    data->sides_default = PAPPL_SIDES_ONE_SIDED;
    data->orient_default = IPP_ORIENT_PORTRAIT;
    // The PDF printer answers as the ESC/P printer it draws, which IPP Everywhere clients expect to
    // identify itself and to have supplies; its bell reaches no one.
    data->identify_cb = ringBell;
    data->identify_supported = PAPPL_IDENTIFY_ACTIONS_SOUND;
    data->identify_default = PAPPL_IDENTIFY_ACTIONS_SOUND;
    data->has_supplies = true;
    // The resolutions of the two bit-image modes, so that a raster prints dot for dot.
    data->num_resolution = 2;
    data->x_resolution[0] = EightDotMode.xDpi;
    data->y_resolution[0] = EightDotMode.yDpi;
    data->x_resolution[1] = TwentyFourDotMode.xDpi;
    data->y_resolution[1] = TwentyFourDotMode.yDpi;
    data->x_default = EightDotMode.xDpi;
    data->y_default = EightDotMode.yDpi;
    setMedia(data);
    *attributes = ippNew();
    addVendorAttributes(data, *attributes);
    addEverywhereAttributes(*attributes);
    return true;
}

void setUpPrinter(pappl_printer_t* printer, void*) {
    // The ribbon's wear is nothing the printer reports.
    pappl_supply_t ribbon{};
    ribbon.color = PAPPL_SUPPLY_COLOR_BLACK;
    std::strncpy(ribbon.description, "Black Ribbon", sizeof ribbon.description - 1);
    ribbon.is_consumed = true;
    ribbon.level = -2; // unknown
    ribbon.type = PAPPL_SUPPLY_TYPE_INK_RIBBON;
    papplPrinterSetSupplies(printer, 1, &ribbon);
}

} // namespace korvane::server
