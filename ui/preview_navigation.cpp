#include "ui/preview_navigation.h"

#include "ui/preview_texts.h"

#include <algorithm>

namespace korvane::ui {

PreviewNavigation::PreviewNavigation(int pageCount) : pageCount_(std::max(pageCount, 0)) {}

bool PreviewNavigation::goTo(int index) {
    index = std::clamp(index, 0, std::max(pageCount_ - 1, 0));
    if (index == pageIndex_)
        return false;
    pageIndex_ = index;
    return true;
}

bool PreviewNavigation::previousPage() {
    return goTo(pageIndex_ - 1);
}

bool PreviewNavigation::nextPage() {
    return goTo(pageIndex_ + 1);
}

bool PreviewNavigation::firstPage() {
    return goTo(0);
}

bool PreviewNavigation::lastPage() {
    return goTo(pageCount_ - 1);
}

bool PreviewNavigation::zoomIn() {
    if (!canZoomIn())
        return false;
    ++zoomLevel_;
    return true;
}

bool PreviewNavigation::zoomOut() {
    if (!canZoomOut())
        return false;
    --zoomLevel_;
    return true;
}

std::string PreviewNavigation::pageText() const {
    if (pageCount_ == 0)
        return texts::PreviewNoPages;
    return std::string(texts::PreviewPage) + " " + std::to_string(pageIndex_ + 1) + " " +
           texts::PreviewPageOf + " " + std::to_string(pageCount_);
}

} // namespace korvane::ui
