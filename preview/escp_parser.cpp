#include "escp_parser.h"

#include <algorithm>

namespace korvane::preview {
namespace {

constexpr unsigned char Esc = 0x1B;
constexpr std::size_t ExtendedDataKept = 8;

std::uint32_t word(unsigned char low, unsigned char high) {
    return static_cast<std::uint32_t>(low | high << 8);
}

} // namespace

void EscpParser::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        take(static_cast<unsigned char>(byte));
    }
}

void EscpParser::beginEscape() {
    state_ = State::Escape;
}

void EscpParser::abandon() {
    state_ = State::Text;
}

void EscpParser::take(unsigned char byte) {
    switch (state_) {
    case State::Text:
        if (byte == Esc) {
            state_ = State::Escape;
        } else {
            handler_.text(byte);
        }
        return;
    case State::Escape:
        command_ = byte;
        shape_ = escapeCommandShape(byte);
        parameters_.clear();
        state_ = State::Parameters;
        if (parametersComplete()) {
            endParameters();
        }
        return;
    case State::Parameters:
        parameters_.push_back(byte);
        if (parametersComplete()) {
            endParameters();
        }
        return;
    case State::Skip:
        if (--skipLeft_ == 0) {
            afterSkip();
        }
        return;
    case State::Extended:
        extendedByte(byte);
        return;
    case State::ImageColumns:
        imageByte(byte);
        return;
    case State::DownloadHeader:
        downloadHeaderByte(byte);
        return;
    case State::RasterData:
        rasterByte(byte);
        return;
    }
}

bool EscpParser::parametersComplete() const {
    const std::size_t size = parameters_.size();
    switch (shape_.shape) {
    case ParameterShape::FormLength:
        return (size == 1 && parameters_[0] != 0) || size == 2;
    case ParameterShape::NulTerminated:
        return size > shape_.count &&
               (parameters_.back() == 0 || size == std::size_t{shape_.count} + shape_.limit);
    case ParameterShape::LengthPrefixed:
        return size == 3;
    default:
        return size == shape_.count;
    }
}

void EscpParser::endParameters() {
    state_ = State::Text;
    switch (shape_.shape) {
    case ParameterShape::Fixed:
    case ParameterShape::FormLength:
    case ParameterShape::NulTerminated:
        handler_.command(command_, parameters_);
        return;
    case ParameterShape::LengthPrefixed:
        startExtended();
        return;
    case ParameterShape::BitImage:
    case ParameterShape::NineDotImage:
        startImage();
        return;
    case ParameterShape::Download:
        downloadLeft_ = parameters_[2] >= parameters_[1] ? parameters_[2] - parameters_[1] + 1u : 0u;
        startDownloadCharacter();
        return;
    case ParameterShape::Raster:
        startRaster();
        return;
    }
}

void EscpParser::skipBytes(std::uint32_t count) {
    skipLeft_ = count;
    state_ = State::Skip;
    if (count == 0) {
        afterSkip();
    }
}

// A skipped block may be one character of a download; more may follow.
void EscpParser::afterSkip() {
    state_ = State::Text;
    if (shape_.shape == ParameterShape::Download) {
        startDownloadCharacter();
    }
}

// ESC ( letter nL nH data.
void EscpParser::startExtended() {
    extendedLeft_ = word(parameters_[1], parameters_[2]);
    extended_.clear();
    state_ = State::Extended;
    if (extendedLeft_ == 0) {
        state_ = State::Text;
        handler_.extendedCommand(parameters_[0], extended_);
    }
}

void EscpParser::extendedByte(unsigned char byte) {
    if (parameters_[0] == '^') {
        handler_.dataCharacter(byte);
    } else if (extended_.size() < ExtendedDataKept) {
        extended_.push_back(byte);
    }
    if (--extendedLeft_ == 0) {
        state_ = State::Text;
        handler_.extendedCommand(parameters_[0], extended_);
    }
}

void EscpParser::startDownloadCharacter() {
    if (downloadLeft_ == 0) {
        state_ = State::Text;
        return;
    }
    --downloadLeft_;
    downloadHeader_.clear();
    state_ = State::DownloadHeader;
}

// Each character: left space, columns, right space; three bytes a column.
void EscpParser::downloadHeaderByte(unsigned char byte) {
    downloadHeader_.push_back(byte);
    if (downloadHeader_.size() == 3) {
        skipBytes(3u * downloadHeader_[1]);
    }
}

// c v h m nL nH: m rows of nL + 256 nH dots, a bit each; c = 1: run-length coded.
void EscpParser::startRaster() {
    const RasterBand band = rasterBand(std::span(parameters_).subspan(1));
    rasterLeft_ = band.bytesPerRow() * band.rows;
    rasterCompressed_ = parameters_[0] == 1;
    rasterRun_ = RasterRun::Counter;
    handler_.rasterStart(band);
    state_ = rasterLeft_ > 0 ? State::RasterData : State::Text;
}

// Run-length data: a counter below 128 announces that many plus one literal bytes, a counter
// from 128 one byte repeated 257 minus the counter times.
void EscpParser::rasterByte(unsigned char byte) {
    if (!rasterCompressed_) {
        rasterDecoded(byte, 1);
        return;
    }
    switch (rasterRun_) {
    case RasterRun::Counter:
        if (byte < 128) {
            rasterLiterals_ = byte + 1u;
            rasterRun_ = RasterRun::Literal;
        } else {
            rasterRepeat_ = 257u - byte;
            rasterRun_ = RasterRun::Repeated;
        }
        return;
    case RasterRun::Literal:
        --rasterLiterals_;
        if (rasterLiterals_ == 0) {
            rasterRun_ = RasterRun::Counter;
        }
        rasterDecoded(byte, 1);
        return;
    case RasterRun::Repeated:
        rasterRun_ = RasterRun::Counter;
        rasterDecoded(byte, rasterRepeat_);
        return;
    }
}

// A run past the band's end is cut at its end.
void EscpParser::rasterDecoded(unsigned char byte, std::uint32_t count) {
    count = std::min(count, rasterLeft_);
    rasterLeft_ -= count;
    if (rasterLeft_ == 0) {
        state_ = State::Text;
    }
    handler_.rasterData(byte, count);
}

void EscpParser::startImage() {
    const bool modeGiven = parameters_.size() == 3;
    image_ = command_ == '^' ? nineDotImageMode(parameters_[0])
                             : imageMode(modeGiven ? parameters_[0] : impliedImageMode(command_));
    imageColumnsLeft_ = word(parameters_[modeGiven ? 1 : 0], parameters_[modeGiven ? 2 : 1]);
    column_.clear();
    handler_.imageStart(image_);
    state_ = imageColumnsLeft_ > 0 ? State::ImageColumns : State::Text;
}

void EscpParser::imageByte(unsigned char byte) {
    column_.push_back(byte);
    if (column_.size() < image_.bytesPerColumn) {
        return;
    }
    handler_.imageColumn(column_);
    column_.clear();
    if (--imageColumnsLeft_ == 0) {
        state_ = State::Text;
    }
}

} // namespace korvane::preview
