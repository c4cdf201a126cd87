#include "page_spooler.h"

#include "escp_interpreter.h"
#include "page_painter.h"
#include "sheet_sink.h"

namespace korvane::preview {

struct PageSpooler::Job {
    Job(SheetSink& sink, const RenderSettings& settings, double offsetX, double offsetY)
        : sink(sink), sheet(sink.sheetSize()), printWidth(settings.paper.printWidth), offsetX(offsetX),
          offsetY(offsetY), painter(PageFont::standard(), sink.textFaces()),
          interpreter(interpreterOptions(settings), [this](const Page& page) { print(page); }) {}

    void print(const Page& page) {
        const SheetPlacement placement = placeOnSheet(contentBox(page, printWidth), sheet, offsetX, offsetY);
        cairo_t* context = sink.beginSheet();
        cairo_save(context);
        cairo_translate(context, placement.x, placement.y);
        cairo_scale(context, placement.scale, placement.scale);
        painter.paint(context, page);
        cairo_restore(context);
        sink.endSheet();
        ++sheets;
    }

    SheetSink& sink;
    SheetSize sheet;
    std::int32_t printWidth;
    double offsetX;
    double offsetY;
    PagePainter painter;
    EscpInterpreter interpreter;
    std::size_t sheets = 0;
};

PageSpooler::PageSpooler(std::unique_ptr<SheetSink> sink, const RenderSettings& settings, double offsetX,
                         double offsetY)
    : sink_(std::move(sink)), settings_(settings), offsetX_(offsetX), offsetY_(offsetY) {}

PageSpooler::~PageSpooler() {
    closePrinter();
}

void PageSpooler::openPrinter(const std::string& printerName) {
    closePrinter();
    sink_->openPrinter(printerName);
}

void PageSpooler::startDocument(const std::string& documentName) {
    if (job_) {
        throw SpoolerError("a document is already started");
    }
    sink_->beginJob(documentName);
    try {
        job_ = std::make_unique<Job>(*sink_, settings_, offsetX_, offsetY_);
    } catch (const std::exception& error) {
        fail(error);
    }
}

void PageSpooler::requireJob() const {
    if (!job_) {
        throw SpoolerError("no document is started");
    }
}

std::uint32_t PageSpooler::writeBytes(std::string_view bytes) {
    requireJob();
    try {
        job_->interpreter.feed(bytes);
    } catch (const std::exception& error) {
        fail(error);
    }
    return static_cast<std::uint32_t>(bytes.size());
}

void PageSpooler::endDocument() {
    requireJob();
    try {
        job_->interpreter.finish();
        sink_->endJob();
    } catch (const std::exception& error) {
        fail(error);
    }
    sheets_ = job_->sheets;
    job_.reset();
}

// The sink's reason, as the spooler's failure; nothing of the job is printed.
void PageSpooler::fail(const std::exception& error) {
    cancelDocument();
    throw SpoolerError(error.what());
}

void PageSpooler::cancelDocument() noexcept {
    job_.reset();
    sink_->abortJob();
}

std::int64_t PageSpooler::documentJobId() const {
    return sink_->jobId();
}

void PageSpooler::closePrinter() noexcept {
    cancelDocument();
    sink_->closePrinter();
}

} // namespace korvane::preview
