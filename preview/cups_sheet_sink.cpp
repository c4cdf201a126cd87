#include "cups_sheet_sink.h"

#include "system_sheet_sink.h"

#include <cairo-pdf.h>
#include <cups/cups.h>

namespace korvane::preview {

// Where cairo writes the PDF: into the job. cairo is C and cannot carry an exception, so a failed
// write is kept and reported to cairo as a write error; an aborted job takes nothing more.
struct CupsSheetSink::Writer {
    CupsSpooler* spooler = nullptr;
    std::string error;
    bool open = true;

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* writer = static_cast<Writer*>(closure);
        if (!writer->open || !writer->error.empty()) {
            return CAIRO_STATUS_WRITE_ERROR;
        }
        try {
            writer->spooler->writeBytes({reinterpret_cast<const char*>(data), length});
            return CAIRO_STATUS_SUCCESS;
        } catch (const std::exception& error) {
            writer->error = error.what();
            return CAIRO_STATUS_WRITE_ERROR;
        }
    }
};

std::optional<SheetSize> sheetForMedia(const std::string& mediaName) {
    const pwg_media_t* media = pwgMediaForPWG(mediaName.c_str());
    if (media == nullptr || media->width <= 0 || media->length <= 0) {
        return std::nullopt;
    }
    constexpr double PointsPerHundredthMillimetre = 72 / 2540.0;
    return SheetSize{media->width * PointsPerHundredthMillimetre, media->length * PointsPerHundredthMillimetre};
}

CupsSheetSink::CupsSheetSink(const std::string& server, std::chrono::milliseconds stallTimeout)
    : spooler_(server, stallTimeout, CUPS_FORMAT_PDF), sheet_(letterSheet()) {}

CupsSheetSink::~CupsSheetSink() {
    closePrinter();
}

void CupsSheetSink::openPrinter(const std::string& printerName) {
    closePrinter();
    spooler_.openPrinter(printerName);
    sheet_ = sheetForMedia(spooler_.defaultMedia()).value_or(letterSheet());
}

void CupsSheetSink::beginJob(const std::string& documentName) {
    spooler_.startDocument(documentName);
    writer_ = std::make_unique<Writer>(Writer{&spooler_, {}, true});
    surface_.reset(cairo_pdf_surface_create_for_stream(Writer::write, writer_.get(), sheet_.width, sheet_.height));
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Korvane");
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, documentName.c_str());
    context_.reset(cairo_create(surface_.get()));
    check();
}

cairo_t* CupsSheetSink::beginSheet() {
    if (!context_) {
        throw SpoolerError("no document is started");
    }
    return context_.get();
}

void CupsSheetSink::endSheet() {
    cairo_show_page(context_.get());
    check();
}

void CupsSheetSink::endJob() {
    if (!context_) {
        throw SpoolerError("no document is started");
    }
    context_.reset();
    cairo_surface_finish(surface_.get());
    check();
    surface_.reset();
    writer_.reset();
    try {
        spooler_.endDocument();
    } catch (const SpoolerError&) {
        abortJob();
        throw;
    }
}

// A failed write is the job's reason; cairo's own failure says what cairo says.
void CupsSheetSink::check() {
    cairo_status_t status = context_ ? cairo_status(context_.get()) : CAIRO_STATUS_SUCCESS;
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_status(surface_.get());
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        const std::string reason = writer_->error.empty() ? cairo_status_to_string(status) : writer_->error;
        abortJob();
        throw SpoolerError(reason);
    }
}

void CupsSheetSink::abortJob() noexcept {
    // Destroying an unfinished surface finishes it, which would write the rest of the PDF into the job.
    if (writer_) {
        writer_->open = false;
    }
    context_.reset();
    surface_.reset();
    writer_.reset();
    spooler_.cancelDocument();
}

void CupsSheetSink::closePrinter() noexcept {
    abortJob();
    spooler_.closePrinter();
}

std::unique_ptr<SheetSink> makeSystemSheetSink(const std::string& server) {
    return std::make_unique<CupsSheetSink>(server);
}

} // namespace korvane::preview
