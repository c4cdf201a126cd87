#pragma once

#include <pappl/pappl.h>

namespace korvane::server {

// Raster documents (PWG raster, Apple raster, and the JPEG and PNG pictures PAPPL turns into
// raster) printed as ESC/P bit images in the printer's graphics mode.
bool startRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
bool startRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device, unsigned page);
bool writeRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device, unsigned y,
                     const unsigned char* line);
bool endRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device, unsigned page);
bool endRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

} // namespace korvane::server
