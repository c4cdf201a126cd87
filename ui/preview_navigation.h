#pragma once

#include <array>
#include <string>

namespace korvane::ui {

// Which page the preview window shows and how large: the page turns stop at the first and the last
// page, the zoom steps through fixed levels. Both windows' previews keep their state here.
class PreviewNavigation {
public:
    // Percent of the paper's real size on a screen of the toolkit's logical resolution.
    static constexpr std::array<int, 7> ZoomLevels = {25, 50, 75, 100, 150, 200, 300};
    static constexpr int InitialZoomLevel = 2; // 75 %: a whole letter page fits a common screen's width

    explicit PreviewNavigation(int pageCount);

    int pageCount() const { return pageCount_; }
    // 0-based; 0 also when there are no pages.
    int pageIndex() const { return pageIndex_; }
    int zoomPercent() const { return ZoomLevels[zoomLevel_]; }

    bool canGoBack() const { return pageIndex_ > 0; }
    bool canGoForward() const { return pageIndex_ + 1 < pageCount_; }
    bool canZoomIn() const { return zoomLevel_ + 1 < int(ZoomLevels.size()); }
    bool canZoomOut() const { return zoomLevel_ > 0; }

    // Each returns whether anything changed.
    bool previousPage();
    bool nextPage();
    bool firstPage();
    bool lastPage();
    bool zoomIn();
    bool zoomOut();

    // "Page 2 of 5"; "No pages" for an empty job.
    std::string pageText() const;

private:
    bool goTo(int index);

    int pageCount_;
    int pageIndex_ = 0;
    int zoomLevel_ = InitialZoomLevel;
};

} // namespace korvane::ui
