#pragma once

#include <cstdint>
#include <string>

namespace korvane {

// What a print job shows on its front end.
class JobDisplay {
public:
    virtual ~JobDisplay() = default;

    virtual void setProgressMaximum(std::uint64_t maximum) = 0;
    virtual void setProgressPosition(std::uint64_t position) = 0;
    virtual std::uint64_t progressPosition() = 0;
    // Shows the page count at once.
    virtual void showPageCount(std::int64_t pages) = 0;
    // Lets the front end handle its waiting events; called at page ends only.
    virtual void processEvents() = 0;
    // An expected failure of the job, shown in a plain message box captioned "Korvane".
    virtual void showMessage(const std::string& text) = 0;
};

} // namespace korvane
