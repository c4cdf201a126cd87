#include "ui/about_box.h"

#include "ui/about_texts.h"

namespace korvane::ui {

const std::array<AboutLink, 3> AboutLinks = {
    AboutLink{"JvLinkLabel2", about_texts::WebsitePrompt, about_texts::Website, {16, 87, 217, 26}},
    AboutLink{"JvLinkLabel3", about_texts::SupportPrompt, about_texts::Support, {15, 120, 218, 26}},
    AboutLink{"JvLinkLabel4", about_texts::ComponentsPrompt, about_texts::Components, {15, 154, 218, 26}},
};

std::string linkCaption(const AboutLink& link) {
    return std::string(link.prompt) + "\r\n<link>" + link.target + "</link>\r\n";
}

void AboutLinkClick(const LinkOpener& open, const std::string& linkText) {
    // A link that cannot be opened gives no message.
    (void)open(linkText);
}

} // namespace korvane::ui
