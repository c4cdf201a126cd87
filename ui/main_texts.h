#pragma once

#include <array>

// The main window's texts, shared by both windows. 8-bit, plain ASCII.
namespace korvane::ui::texts {

inline constexpr char ApplicationTitle[] = "Korvane";
inline constexpr char MainCaption[] = "Korvane - Print Text Files";

inline constexpr char Label3[] = "Printer:";
inline constexpr char Label1[] = "Print mode:";
inline constexpr char Label2[] = "Page lines:";
inline constexpr char Label4[] = "File:";
inline constexpr char Label5[] = "Page";
inline constexpr char InitialPageCount[] = "0";
inline constexpr char chkFeed[] = "Feed page: Avto / Manual";
inline constexpr char chkAnsiOem[] = "Coding: OEM - DOS / Ansi - Windows";
inline constexpr char btnPrint[] = "&Print";
inline constexpr char btnClose[] = "E&xit";
// Link-label markup: the word About as a link, then a line break.
inline constexpr char JvLinkLabel2[] = "<link>About</link>\r\n";

// cmbModes' entries, in the order of the print job's mode numbers.
inline constexpr std::array<const char*, 4> PrintModes = {"Standard", "Standard elite", "Condensed",
                                                          "Condensed elite"};

// The open dialog's only filter: what it lists, and the names it shows.
inline constexpr char OpenFilterName[] = "Text Files (*.txt)";
inline constexpr char OpenFilterPattern[] = "*.txt";

inline constexpr double InitialPageLines = 66;        // edtPage1
inline constexpr double InitialManualPageLength = 67; // edtPage2

} // namespace korvane::ui::texts
