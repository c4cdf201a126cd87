#pragma once

#include "escp_commands.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korvane::preview {

// What the parser finds in the stream, in order.
class EscpStreamHandler {
public:
    virtual ~EscpStreamHandler() = default;
    // A byte outside any command: text or a control code.
    virtual void text(unsigned char byte) = 0;
    // ESC and a command byte with all its parameters.
    virtual void command(unsigned char command, std::span<const unsigned char> parameters) = 0;
    // ESC ( letter, with the first bytes of its data (at most 8; the rest are skipped).
    virtual void extendedCommand(unsigned char letter, std::span<const unsigned char> data) = 0;
    // One byte of ESC ( ^ data, printed as a character whatever it is.
    virtual void dataCharacter(unsigned char byte) = 0;
    // A bit image begins; its columns follow.
    virtual void imageStart(const ImageMode& mode) = 0;
    virtual void imageColumn(std::span<const unsigned char> column) = 0;
    // Raster graphics begin; their bytes follow decoded, row after row, each byte count times.
    virtual void rasterStart(const RasterBand& band) = 0;
    virtual void rasterData(unsigned char byte, std::uint32_t count) = 0;
};

// Splits an ESC/P stream into text and commands, taking each command's parameters and data
// (bit images, downloads, raster graphics) by their layout so that none of them is read as text.
// Bytes may arrive in pieces of any size.
class EscpParser {
public:
    explicit EscpParser(EscpStreamHandler& handler) : handler_(handler) {}

    void feed(std::string_view bytes);

    // The next byte is a command byte, as after ESC (for printers mapping 0x9B to ESC).
    void beginEscape();

    // Drops a command cut off by the end of the stream.
    void abandon();

private:
    enum class State { Text, Escape, Parameters, Skip, Extended, ImageColumns, DownloadHeader, RasterData };
    enum class RasterRun { Counter, Literal, Repeated };

    void take(unsigned char byte);
    bool parametersComplete() const;
    void endParameters();
    void skipBytes(std::uint32_t count);
    void afterSkip();
    void startExtended();
    void extendedByte(unsigned char byte);
    void startDownloadCharacter();
    void downloadHeaderByte(unsigned char byte);
    void startRaster();
    void rasterByte(unsigned char byte);
    void rasterDecoded(unsigned char byte, std::uint32_t count);
    void startImage();
    void imageByte(unsigned char byte);

    EscpStreamHandler& handler_;
    State state_ = State::Text;
    unsigned char command_ = 0;
    CommandShape shape_;
    std::vector<unsigned char> parameters_;
    std::uint32_t skipLeft_ = 0;
    std::uint32_t extendedLeft_ = 0;
    std::vector<unsigned char> extended_;
    std::uint32_t downloadLeft_ = 0;
    std::vector<unsigned char> downloadHeader_;
    std::uint32_t rasterLeft_ = 0;
    std::uint32_t rasterLiterals_ = 0;
    std::uint32_t rasterRepeat_ = 0;
    RasterRun rasterRun_ = RasterRun::Counter;
    bool rasterCompressed_ = false;
    ImageMode image_;
    std::uint32_t imageColumnsLeft_ = 0;
    std::vector<unsigned char> column_;
};

} // namespace korvane::preview
