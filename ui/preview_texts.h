#pragma once

// The printer list's menu, the preview window and the offset box, shared by both windows. 8-bit,
// plain ASCII; & marks the access key.
namespace korvane::ui::texts {

inline constexpr char PrintAsBytes[] = "Print as &ESC/P bytes";
inline constexpr char PrintAsPages[] = "Print as &pages";
inline constexpr char PreviewCommand[] = "Pre&view...";
inline constexpr char PrintOffsetCommand[] = "Print &offset...";

inline constexpr char PreviewCaption[] = "Korvane - Preview";
inline constexpr char PreviewPreviousPage[] = "P&revious page";
inline constexpr char PreviewNextPage[] = "&Next page";
inline constexpr char PreviewZoomOut[] = "Zoom &out";
inline constexpr char PreviewZoomIn[] = "Zoom &in";
inline constexpr char PreviewSaveAsPdf[] = "&Save as PDF...";
inline constexpr char PreviewClose[] = "&Close";
inline constexpr char PreviewPage[] = "Page";
inline constexpr char PreviewPageOf[] = "of";
inline constexpr char PreviewNoPages[] = "No pages";
inline constexpr char PdfFilterName[] = "PDF files (*.pdf)";
inline constexpr char PdfExtension[] = ".pdf";

inline constexpr char OffsetCaption[] = "Print offset";
inline constexpr char OffsetRight[] = "&Right (mm):";
inline constexpr char OffsetDown[] = "&Down (mm):";

} // namespace korvane::ui::texts
