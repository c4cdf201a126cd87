#include "ui/stream_capture.h"

namespace korvane::ui {

std::uint32_t StreamCapture::writeBytes(std::string_view bytes) {
    stream_.append(bytes);
    return static_cast<std::uint32_t>(bytes.size());
}

} // namespace korvane::ui
