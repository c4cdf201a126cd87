#include "gdi_sheet_sink.h"

#include "font_files.h"
#include "printing/spooler.h"
#include "printing/win32_error.h"
#include "system_sheet_sink.h"

#include <cairo-win32.h>
#include <cwchar>

namespace korvane::preview {
namespace {

// GDI prints text only in its own fonts: a cairo face of any other kind reaches the printer as
// outlines, which keep no text (a PDF printer's file could then not be searched). So the page fonts'
// files are added to GDI, for this process only, once.
FontFaces gdiFaces(const wchar_t* family) {
    FontFaces faces{};
    for (const auto weight : {PageFont::Regular, PageFont::Bold}) {
        LOGFONTW font{};
        font.lfWeight = weight == PageFont::Bold ? FW_BOLD : FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        std::wcsncpy(font.lfFaceName, family, LF_FACESIZE - 1);
        faces[weight] = cairo_win32_font_face_create_for_logfontw(&font);
    }
    return faces;
}

const PageFaces& pageFaces() {
    static const PageFaces faces = [] {
        for (const std::string& file :
             {regularFontFile(), boldFontFile(), proportionalRegularFontFile(), proportionalBoldFontFile()}) {
            if (AddFontResourceExA(file.c_str(), FR_PRIVATE, nullptr) == 0) {
                throw FontError("cannot load the font " + file + " (" + fontFileAdvice() + ")");
            }
        }
        // The families in those files.
        return PageFaces{gdiFaces(L"DejaVu Sans Mono"), gdiFaces(L"DejaVu Sans")};
    }();
    return faces;
}

} // namespace

GdiSheetSink::~GdiSheetSink() {
    closePrinter();
}

void GdiSheetSink::openPrinter(const std::string& printerName) {
    closePrinter();
    // For a printer GDI takes no driver name: the printer's own driver is used.
    printer_ = CreateDCA(nullptr, printerName.c_str(), nullptr, nullptr);
    if (printer_ == nullptr) {
        fail("CreateDCA");
    }
    const double dotsPerInchX = GetDeviceCaps(printer_, LOGPIXELSX);
    const double dotsPerInchY = GetDeviceCaps(printer_, LOGPIXELSY);
    const int width = GetDeviceCaps(printer_, HORZRES);
    const int height = GetDeviceCaps(printer_, VERTRES);
    if (dotsPerInchX <= 0 || dotsPerInchY <= 0 || width <= 0 || height <= 0) {
        closePrinter();
        throw SpoolerError("the printer's driver gives no paper size");
    }
    unitsPerPointX_ = dotsPerInchX / 72;
    unitsPerPointY_ = dotsPerInchY / 72;
    sheet_ = {width / unitsPerPointX_, height / unitsPerPointY_};
}

void GdiSheetSink::beginJob(const std::string& documentName) {
    if (printer_ == nullptr) {
        throw SpoolerError("no printer is open");
    }
    const DOCINFOA document{sizeof(DOCINFOA), documentName.c_str(), nullptr, nullptr, 0};
    if (StartDocA(printer_, &document) <= 0) {
        fail("StartDocA");
    }
    documentStarted_ = true;
    surface_.reset(cairo_win32_printing_surface_create(printer_));
    context_.reset(cairo_create(surface_.get()));
    checkCairo();
}

cairo_t* GdiSheetSink::beginSheet() {
    if (!context_) {
        throw SpoolerError("no document is started");
    }
    if (StartPage(printer_) <= 0) {
        fail("StartPage");
    }
    // Points from the printable area's corner, which is the device context's origin.
    cairo_identity_matrix(context_.get());
    cairo_scale(context_.get(), unitsPerPointX_, unitsPerPointY_);
    return context_.get();
}

void GdiSheetSink::endSheet() {
    // cairo draws the sheet into the device context here; the page is GDI's to end.
    cairo_show_page(context_.get());
    checkCairo();
    if (EndPage(printer_) <= 0) {
        fail("EndPage");
    }
}

void GdiSheetSink::endJob() {
    if (!context_) {
        throw SpoolerError("no document is started");
    }
    context_.reset();
    cairo_surface_finish(surface_.get());
    checkCairo();
    surface_.reset();
    if (EndDoc(printer_) <= 0) {
        fail("EndDoc");
    }
    documentStarted_ = false;
}

// The call's reason, and the document dropped.
void GdiSheetSink::fail(const char* call) {
    const DWORD error = GetLastError();
    // Some drivers fail without saying why.
    const std::string reason =
        std::string(call) + ": " +
        (error == ERROR_SUCCESS ? "the printer's driver refused it" : win32ErrorText(error));
    abortJob();
    throw SpoolerError(reason);
}

void GdiSheetSink::checkCairo() {
    cairo_status_t status = context_ ? cairo_status(context_.get()) : CAIRO_STATUS_SUCCESS;
    if (status == CAIRO_STATUS_SUCCESS && surface_) {
        status = cairo_surface_status(surface_.get());
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        abortJob();
        throw SpoolerError(cairo_status_to_string(status));
    }
}

void GdiSheetSink::abortJob() noexcept {
    // Whatever cairo still draws when its surface goes is dropped with the document.
    context_.reset();
    surface_.reset();
    if (documentStarted_) {
        documentStarted_ = false;
        AbortDoc(printer_);
    }
}

void GdiSheetSink::closePrinter() noexcept {
    abortJob();
    if (printer_ != nullptr) {
        DeleteDC(printer_);
        printer_ = nullptr;
    }
}

std::optional<PageFaces> GdiSheetSink::textFaces() {
    return pageFaces();
}

std::unique_ptr<SheetSink> makeSystemSheetSink(const std::string& server) {
    // As for the raw spooler: Windows names other machines' printers \\server\printer.
    if (!server.empty()) {
        throw SpoolerError("a print server cannot be chosen on Windows; name the printer as \\\\" + server +
                           "\\PRINTER instead");
    }
    return std::make_unique<GdiSheetSink>();
}

} // namespace korvane::preview
