#pragma once

// Resource identifiers shared by korvane.rc and the code.
#define KORVANE_ICON_WINDOW 101
#define KORVANE_ICON_OPEN_FOLDER 102
#define KORVANE_ICON_HELP 103
#define KORVANE_ICON_PRINTER 104
#define KORVANE_ICON_EXIT 105
#define KORVANE_BITMAP_LOGO 110
