#pragma once

#include "ui/main_layout.h"

#include <array>
#include <functional>
#include <string>

// The About box as both windows build it: its layout, its links and what a click on one does. The
// texts are in ui/about_texts.h.
namespace korvane::ui {

struct AboutLayout {
    // Designed for a font whose line is 13 pixels high, like the main window.
    static constexpr int ClientWidth = 480;
    static constexpr int ClientHeight = 268;

    static constexpr Rect Panel1{0, 0, 480, 192};
    static constexpr Rect Panel2{0, 192, 480, 76}; // aligned to the bottom edge
    // On Panel1:
    static constexpr Rect Image1{17, 12, 150, 50};
    static constexpr Rect Label2{388, 8, 71, 19};
    // Right-aligned labels keep their right edge whatever the width of their text.
    static constexpr int Label3Right = 458;
    static constexpr int Label3Top = 34;
    static constexpr int Label5Right = 461; // the rights line, under the version line
    static constexpr int Label5Top = 50;
    // The legal notice, in small type above the links.
    static constexpr Rect LegalNotice{16, 68, 448, 12};
    static constexpr int LegalNoticePointSize = 7; // the box's font is 8 points
    // On Panel2:
    static constexpr Rect btnClose{382, 24, 80, 25};
};

// One of the box's link labels.
struct AboutLink {
    const char* name;   // JvLinkLabel2, JvLinkLabel3, JvLinkLabel4
    const char* prompt; // the first line
    const char* target; // the link's text: a complete address with its scheme, shown and opened
    Rect rect;          // on Panel1
};

// The maker's web site, the maker's support address (mailto:) and the component pack's web site.
extern const std::array<AboutLink, 3> AboutLinks;

// A link label's markup: the prompt, CR LF, the target as the link, and a closing CR LF.
std::string linkCaption(const AboutLink& link);

// Hands a link's text to the desktop (the shell's "open"); true when something opened it.
using LinkOpener = std::function<bool(const std::string& linkText)>;

// A click on any of the box's links: opens the link's text and ignores the result; the box stays open.
void AboutLinkClick(const LinkOpener& open, const std::string& linkText);

} // namespace korvane::ui
