#include "recording_sheet_sink.h"

#include "printing/spooler.h"

namespace korvane::test {

void RecordingSheetSink::failIf(const std::string& call) {
    if (call == failAt) {
        throw SpoolerError("the printer failed at " + call);
    }
}

void RecordingSheetSink::openPrinter(const std::string& printerName) {
    failIf("open");
    calls.push_back("open " + printerName);
}

void RecordingSheetSink::beginJob(const std::string& documentName) {
    failIf("begin");
    calls.push_back("begin " + documentName);
    jobRunning_ = true;
}

cairo_t* RecordingSheetSink::beginSheet() {
    surface_.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
    context_.reset(cairo_create(surface_.get()));
    return context_.get();
}

void RecordingSheetSink::endSheet() {
    failIf("sheet " + std::to_string(pending.size() + 1));
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    cairo_recording_surface_ink_extents(surface_.get(), &x, &y, &width, &height);
    pending.push_back({x, y, x + width, y + height});
    context_.reset();
    surface_.reset();
}

void RecordingSheetSink::endJob() {
    failIf("end");
    calls.push_back("end");
    sheets.insert(sheets.end(), pending.begin(), pending.end());
    pending.clear();
    jobRunning_ = false;
}

void RecordingSheetSink::abortJob() noexcept {
    if (jobRunning_) {
        calls.push_back("abort");
    }
    pending.clear();
    jobRunning_ = false;
}

void RecordingSheetSink::closePrinter() noexcept {
    abortJob();
}

} // namespace korvane::test
