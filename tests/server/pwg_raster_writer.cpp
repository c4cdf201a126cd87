/*
 * Writes pages to a PWG raster file through libcups. For each page a header is made from the media
 * size and raster type, then each line is built dot by dot from the page's darkness function and
 * written. The header's bit and colour fields decide how putDot lays out a dot, so it must be
 * filled in first.
 */
#include "pwg_raster_writer.h"

#include <cups/raster.h>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace korvane::test {
namespace {

// One dot's bytes in the page's colour space: black_1 packs eight dots a byte (a set bit is black);
// the others store the dot's colour at 8 or 16 bits per sample.
void putDot(const cups_page_header2_t& header, std::vector<unsigned char>& line, int x, int darkness) {
    const unsigned bits = header.cupsBitsPerPixel;
    if (bits == 1) {
        if (darkness >= 128) {
            // The leftmost dot is the high bit: x = 10 sets 0x20 in byte 1. White dots leave the
            // line as it is, so it must start out cleared.
            line[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        }
        return;
    }
    const bool subtractive = header.cupsColorSpace == CUPS_CSPACE_CMYK;
    const unsigned samples = header.cupsNumColors;
    const unsigned bytesPerSample = header.cupsBitsPerColor / 8;
    for (unsigned sample = 0; sample < samples; ++sample) {
        const bool inked = !subtractive || sample == samples - 1; // CMYK: darkness is K alone
        // Gray and RGB store light, so darkness is inverted: 230 becomes 25 in each sample.
        const int value = subtractive ? (inked ? darkness : 0) : 255 - darkness;
        // A 16-bit sample repeats the byte, 25 giving 0x1919, which spans the full range and reads
        // the same in either byte order.
        for (unsigned byte = 0; byte < bytesPerSample; ++byte) {
            line[static_cast<std::size_t>(x) * samples * bytesPerSample + sample * bytesPerSample + byte] =
                static_cast<unsigned char>(value);
        }
    }
}

} // namespace

void writePwgRaster(const std::string& fileName, const std::vector<RasterPage>& pages) {
    const int descriptor = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        throw std::runtime_error("cannot create " + fileName);
    }
    std::unique_ptr<cups_raster_t, decltype(&cupsRasterClose)> raster(
        cupsRasterOpen(descriptor, CUPS_RASTER_WRITE_PWG), cupsRasterClose);
    bool written = raster != nullptr;
    for (const RasterPage& page : pages) {
        cups_page_header2_t header;
        // pwgMediaForSize takes hundredths of a millimetre: 1530 dots at 180 dpi are 1530 * 2540 /
        // 180 = 21590, or 215.9 mm. Multiplying first keeps the integer division from losing the
        // fraction.
        pwg_media_t* media = pwgMediaForSize(page.width * 2540 / page.xDpi, page.height * 2540 / page.yDpi);
        written = written && media != nullptr &&
                  cupsRasterInitPWGHeader(&header, media, page.type.c_str(), page.xDpi, page.yDpi,
                                          "one-sided", nullptr);
        // The page's own dot counts replace those worked out from the media, so that the header
        // matches the lines written below.
        header.cupsWidth = static_cast<unsigned>(page.width);
        header.cupsHeight = static_cast<unsigned>(page.height);
        // Rounded up to whole bytes: 1530 dots of one bit need 192.
        header.cupsBytesPerLine = (header.cupsWidth * header.cupsBitsPerPixel + 7) / 8;
        written = written && cupsRasterWriteHeader2(raster.get(), &header);
        std::vector<unsigned char> line(header.cupsBytesPerLine);
        for (int y = 0; written && y < page.height; ++y) {
            std::fill(line.begin(), line.end(), 0); // black_1 sets only the black dots
            for (int x = 0; x < page.width; ++x) {
                putDot(header, line, x, page.darkness(x, y));
            }
            // A short count ends the loop through written.
            written = cupsRasterWritePixels(raster.get(), line.data(), header.cupsBytesPerLine) ==
                      header.cupsBytesPerLine;
        }
    }
    // Must come before the descriptor is closed, which cupsRasterClose leaves open.
    raster.reset(); // writes what the writer still holds
    ::close(descriptor);
    if (!written) {
        throw std::runtime_error("cannot write the PWG raster file " + fileName);
    }
}

} // namespace korvane::test
