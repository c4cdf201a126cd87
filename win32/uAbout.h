#pragma once

#include "ui/about_box.h"

#include <string>
#include <windows.h>

// The About box: product name and version, the logo, the rights line, the legal notice and links to
// the maker's web site, the maker's support address and the component pack's web site.
class TfmAbout {
public:
    static constexpr char ClassName[] = "TfmAbout";

    // Control ids; OK is IDOK.
    enum Id : int {
        Image1 = 201,
        Label2,
        Label3,
        Label5,
        LegalNotice,
        JvLinkLabel2,
        JvLinkLabel3,
        JvLinkLabel4,
        btnClose = IDOK,
    };

    // Opens a link's text with ShellExecuteA's "open"; true when the shell took it.
    static bool openWithShell(const std::string& linkText);

    // Shows a new box modally, owned by owner, and destroys it once it has closed, on every path.
    static void ShowAboutBox(HWND owner, const korvane::ui::LinkOpener& openLink = openWithShell);
};
