#pragma once

namespace korvane::server {

inline constexpr const char* PdfDeviceScheme = "korvane-pdf";

// Makes korvane-pdf:/FOLDER[?OPTIONS] a device PAPPL can open: it takes no bytes of its own (the
// PDF printer's jobs render into the folder themselves) and opens only while the folder can take
// their files, so that a folder gone wrong stops the printer and its jobs wait.
void addPdfDeviceScheme();

} // namespace korvane::server
