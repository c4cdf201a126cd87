#pragma once

namespace korvane {

// The program's pictures in the Qt resource system. All are SVG, so they stay sharp at any scale.
namespace resource_paths {
inline constexpr char WindowIcon[] = ":/icons/window_icon.svg";   // 16 x 16, the main window's icon
inline constexpr char ProgramIcon[] = ":/icons/program_icon.svg"; // 32 x 32, the application's icon
inline constexpr char OpenFolder[] = ":/icons/open_folder.svg";   // 16 x 16, btnFile
inline constexpr char Help[] = ":/icons/help.svg";                // 16 x 16, btnHelp
inline constexpr char Printer[] = ":/icons/printer.svg";          // 16 x 16, btnPrint
inline constexpr char Exit[] = ":/icons/exit.svg";                // 16 x 16, btnClose
inline constexpr char Logo[] = ":/images/logo.svg";               // 150 x 50 on white, the About box
} // namespace resource_paths

// Registers the pictures. They live in a static library, whose registration the linker may drop
// unless something calls into it; call this before the first use. Calling it again does no harm.
void initResources();

} // namespace korvane
