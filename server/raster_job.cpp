#include "raster_job.h"

#include "escp_graphics.h"
#include "job_output.h"
#include "pappl_job.h"

#include <memory>
#include <optional>

namespace korvane::server {
namespace {

struct RasterJob {
    GraphicsMode mode = EightDotMode;
    std::optional<DotPage> page;
    std::unique_ptr<Spooler> output;
};

RasterJob& rasterJobOf(pappl_job_t* job) {
    return *static_cast<RasterJob*>(papplJobGetData(job));
}

bool write(pappl_job_t* job, std::string_view bytes) {
    try {
        rasterJobOf(job).output->writeBytes(bytes);
        return true;
    } catch (const SpoolerError& error) {
        return failJob(job, error.what());
    }
}

} // namespace

bool startRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
    int pins = 9;
    for (int i = 0; i < options->num_vendor; ++i) {
        if (options->vendor[i].name == PinsAttribute) {
            pins = std::string_view(options->vendor[i].value) == "24" ? 24 : 9;
        }
    }
    auto rasterJob = std::make_unique<RasterJob>();
    rasterJob->mode = graphicsModeForPins(pins);
    try {
        rasterJob->output = openJobOutput(job, device);
        rasterJob->output->startDocument(papplJobGetName(job));
    } catch (const SpoolerError& error) {
        return failJob(job, error.what());
    }
    papplJobSetData(job, rasterJob.release());
    return write(job, GraphicsJobStart);
}

bool startRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned page) {
    const auto& header = options->header;
    papplLogJob(job, PAPPL_LOGLEVEL_DEBUG, "Page %u: %ux%u dots at %ux%u dpi, %u bits a dot.", page,
                header.cupsWidth, header.cupsHeight, header.HWResolution[0], header.HWResolution[1],
                header.cupsBitsPerPixel);
    rasterJobOf(job).page.emplace(static_cast<int>(header.cupsWidth), static_cast<int>(header.cupsHeight),
                                  static_cast<int>(header.HWResolution[0]),
                                  static_cast<int>(header.HWResolution[1]));
    return true;
}

bool writeRasterLine(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned y,
                     const unsigned char* line) {
    DotPage& page = *rasterJobOf(job).page;
    if (static_cast<int>(y) >= page.height) {
        return true;
    }
    std::uint8_t* row = page.dots.data() + static_cast<std::size_t>(y) * page.width;
    for (int x = 0; x < page.width; ++x) {
        row[x] = (line[x / 8] >> (7 - x % 8)) & 1; // black_1, which the driver asks PAPPL for
    }
    return true;
}

bool endRasterPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device, unsigned) {
    RasterJob& rasterJob = rasterJobOf(job);
    const bool written = write(job, encodePage(*rasterJob.page, rasterJob.mode));
    rasterJob.page.reset();
    papplDeviceFlush(device);
    return written;
}

bool endRasterJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
    if (papplJobGetData(job) == nullptr) {
        return false; // the job never started
    }
    const std::unique_ptr<RasterJob> rasterJob(&rasterJobOf(job));
    papplJobSetData(job, nullptr);
    bool ended = true;
    try {
        if (papplJobIsCanceled(job)) {
            rasterJob->output->cancelDocument();
        } else {
            rasterJob->output->endDocument();
        }
    } catch (const SpoolerError& error) {
        ended = failJob(job, error.what());
    }
    papplDeviceFlush(device);
    return ended;
}

} // namespace korvane::server
