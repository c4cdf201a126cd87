#pragma once

#include <string>

namespace korvane {

// What a print job reads from its front end, each value at the moment the job needs it.
class JobSettings {
public:
    virtual ~JobSettings() = default;

    virtual std::string printerName() = 0;
    // 0 Standard, 1 Standard elite, 2 Condensed, 3 Condensed elite; anything else selects no mode.
    virtual int printMode() = 0;
    virtual bool convertToOem() = 0;
    virtual double pageLines() = 0;
    virtual bool automaticFeed() = 0;
    virtual double manualPageLength() = 0;
};

} // namespace korvane
