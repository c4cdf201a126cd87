#include "ui/preview_navigation.h"

#include <gtest/gtest.h>

namespace korvane::ui {
namespace {

TEST(PreviewNavigation, TurnsPagesUpToTheEndsAndNoFurther) {
    PreviewNavigation navigation(3);
    EXPECT_EQ(navigation.pageText(), "Page 1 of 3");
    EXPECT_FALSE(navigation.canGoBack());
    EXPECT_FALSE(navigation.previousPage());
    EXPECT_TRUE(navigation.nextPage());
    EXPECT_TRUE(navigation.nextPage());
    EXPECT_EQ(navigation.pageText(), "Page 3 of 3");
    EXPECT_FALSE(navigation.canGoForward());
    EXPECT_FALSE(navigation.nextPage());
    EXPECT_EQ(navigation.pageIndex(), 2);
    EXPECT_TRUE(navigation.firstPage());
    EXPECT_EQ(navigation.pageIndex(), 0);
    EXPECT_TRUE(navigation.lastPage());
    EXPECT_EQ(navigation.pageIndex(), 2);
    EXPECT_TRUE(navigation.canGoBack());
}

TEST(PreviewNavigation, JobWithoutPagesHasNothingToTurnTo) {
    PreviewNavigation navigation(0);
    EXPECT_EQ(navigation.pageText(), "No pages");
    EXPECT_FALSE(navigation.canGoForward());
    EXPECT_FALSE(navigation.lastPage());
    EXPECT_FALSE(navigation.nextPage());
    EXPECT_EQ(navigation.pageIndex(), 0);
}

TEST(PreviewNavigation, ZoomStepsThroughItsLevelsAndStopsAtBothEnds) {
    PreviewNavigation navigation(1);
    EXPECT_EQ(navigation.zoomPercent(), 75);
    while (navigation.zoomIn()) {
    }
    EXPECT_EQ(navigation.zoomPercent(), PreviewNavigation::ZoomLevels.back());
    EXPECT_FALSE(navigation.canZoomIn());
    EXPECT_TRUE(navigation.zoomOut());
    EXPECT_EQ(navigation.zoomPercent(), 200);
    while (navigation.zoomOut()) {
    }
    EXPECT_EQ(navigation.zoomPercent(), PreviewNavigation::ZoomLevels.front());
    EXPECT_FALSE(navigation.canZoomOut());
}

} // namespace
} // namespace korvane::ui
