#pragma once

// The printer list's menu, the preview window and the offset box, shared by both windows. 8-bit,
// plain ASCII; & marks the access key.
namespace korvane::ui::texts {

inline constexpr char PrintAsBytes[] = "Print as &ESC/P bytes";
inline constexpr char PrintAsPages[] = "Print as &pages";
// Print's error for a printer set to pages where this build cannot print them.
inline constexpr char PagesUnavailable[] =
    "This version of Korvane cannot print pages yet; choose \"Print as ESC/P bytes\" in the printer list's "
    "menu (right click on the printer)";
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
// Followed by the limits: "... between -1000 and 1000."
inline constexpr char OffsetInvalid[] = "Enter the offset in millimetres, with at most one decimal, between";
inline constexpr char OffsetInvalidAnd[] = "and";

} // namespace korvane::ui::texts
