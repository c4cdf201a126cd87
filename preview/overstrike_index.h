#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace korvane::preview {

// What a page holds of the marks (glyphs or dots) struck on one spot, so that its memory is bounded
// by its spots however often the head passes over them: a mark struck again where the same mark
// stands adds nothing, and a spot keeps at most MaxPerSpot different marks (paper struck that often
// there is solid ink). Mark has x, y and ==.
template <class Mark> class OverstrikeIndex {
public:
    static constexpr int MaxPerSpot = 16;

    // Appends mark to marks unless it would add no ink; false when it was left out.
    bool add(std::vector<Mark>& marks, const Mark& mark) {
        if (!indexed_) {
            if (marks.empty() || readingOrder(marks.back(), mark)) {
                marks.push_back(mark); // a spot not struck yet: ordinary text takes this way only
                return true;
            }
            indexAll(marks);
        }
        std::uint32_t& latest = latest_[spot(mark)];
        int count = 0;
        for (std::uint32_t at = latest; at != 0; at = previous_[at - 1]) {
            if (marks[at - 1] == mark) {
                return false;
            }
            ++count;
        }
        if (count >= MaxPerSpot) {
            return false;
        }
        marks.push_back(mark);
        previous_.push_back(latest);
        latest = static_cast<std::uint32_t>(marks.size());
        return true;
    }

    // Drops the marks from index first on, the latest first.
    void truncate(std::vector<Mark>& marks, std::size_t first) {
        if (!indexed_) {
            marks.resize(first);
            return;
        }
        while (marks.size() > first) {
            const auto found = latest_.find(spot(marks.back()));
            if (previous_.back() == 0) {
                latest_.erase(found);
            } else {
                found->second = previous_.back();
            }
            marks.pop_back();
            previous_.pop_back();
        }
    }

    void clear() {
        indexed_ = false;
        latest_.clear();
        previous_.clear();
    }

private:
    // Top to bottom, left to right: while a page's marks come in this order, no spot was struck twice.
    static bool readingOrder(const Mark& before, const Mark& after) {
        return before.y < after.y || (before.y == after.y && before.x < after.x);
    }

    // The marks so far, on spots of their own, from the first out of reading order on.
    void indexAll(const std::vector<Mark>& marks) {
        indexed_ = true;
        latest_.reserve(marks.size());
        previous_.assign(marks.size(), 0);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            latest_[spot(marks[i])] = static_cast<std::uint32_t>(i + 1);
        }
    }

    static std::uint64_t spot(const Mark& mark) {
        return std::uint64_t{static_cast<std::uint32_t>(mark.x)} << 32 | static_cast<std::uint32_t>(mark.y);
    }

    bool indexed_ = false;
    std::unordered_map<std::uint64_t, std::uint32_t> latest_; // spot -> index + 1 of its latest mark
    std::vector<std::uint32_t> previous_; // per mark: index + 1 of the mark before it on its spot
};

} // namespace korvane::preview
