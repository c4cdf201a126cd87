#pragma once

#include "render_settings.h"

#include <string>
#include <vector>

namespace korvane::preview {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RenderOptions {
    std::string input = "-"; // a file, or "-" for standard input
    std::string output;      // empty: chosen from the input's name (see outputFor)
    RenderSettings settings;
    bool help = false;
    bool version = false;
};

// Reads korvane-render's command line (arguments without the program name); throws UsageError.
RenderOptions parseRenderOptions(const std::vector<std::string>& arguments);

// Where the rendering goes: the -o target, else the input file's name with .pdf in place of its
// extension, else (standard input) "-", a PDF on standard output.
std::string outputFor(const RenderOptions& options);

std::string renderUsageText();

} // namespace korvane::preview
