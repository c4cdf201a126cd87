#include "ui/about_box.h"
#include "ui/about_texts.h"

#include <gtest/gtest.h>
#include <string_view>

namespace korvane::ui {
namespace {

TEST(AboutLinks, OpenTheWebSiteTheSupportAddressAndTheComponentsSite) {
    ASSERT_EQ(AboutLinks.size(), 3u);
    EXPECT_STREQ(AboutLinks[0].name, "JvLinkLabel2");
    EXPECT_STREQ(AboutLinks[0].target, about_texts::Website);
    EXPECT_STREQ(AboutLinks[1].name, "JvLinkLabel3");
    EXPECT_TRUE(std::string_view(AboutLinks[1].target).starts_with("mailto:"));
    EXPECT_STREQ(AboutLinks[2].name, "JvLinkLabel4");
    EXPECT_STREQ(AboutLinks[2].prompt, "Thanks developers JVCL 3.1: ");
    for (const AboutLink& link : AboutLinks)
        EXPECT_NE(std::string_view(link.target).find(':'), std::string_view::npos)
            << link.name << " has a scheme";
}

TEST(AboutLinks, CaptionPutsThePromptAboveTheLink) {
    EXPECT_EQ(linkCaption(AboutLinks[0]), std::string("For Update Product look at our website: \r\n<link>") +
                                              about_texts::Website + "</link>\r\n");
}

TEST(AboutLinkClick, OpensTheLinksTextEachTimeWhateverTheResult) {
    std::vector<std::string> opened;
    const LinkOpener failing = [&](const std::string& text) {
        opened.push_back(text);
        return false;
    };
    AboutLinkClick(failing, "mailto:a@b.c");
    AboutLinkClick(failing, "mailto:a@b.c");
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:a@b.c", "mailto:a@b.c"}));
}

TEST(AboutTexts, RightsLineNamesYearAndHolder) {
    EXPECT_EQ(std::string_view(about_texts::RightsLine),
              std::string("\xC2\xA9 ") + KORVANE_COPYRIGHT_YEAR + " " + KORVANE_COPYRIGHT_HOLDER);
    EXPECT_NE(std::string_view(about_texts::LegalNotice).find("MIT License"), std::string_view::npos);
    EXPECT_EQ(std::string_view(about_texts::VersionLine), std::string("Version ") + about_texts::Version);
}

TEST(AboutLayout, RightsLineSitsUnderTheVersionLineAndTheNoticeAboveTheLinks) {
    EXPECT_GE(AboutLayout::Label5Top, AboutLayout::Label3Top + 13);
    EXPECT_GE(AboutLayout::LegalNotice.top, AboutLayout::Image1.top + AboutLayout::Image1.height);
    EXPECT_LE(AboutLayout::LegalNotice.top + AboutLayout::LegalNotice.height, AboutLinks[0].rect.top);
}

} // namespace
} // namespace korvane::ui
