#pragma once

#include "printing/code_page.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane::cli {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string file;
    std::optional<std::string> output;
    std::optional<std::string> preview; // a PDF or PNG pages of the stream instead of printing
    std::optional<std::string> printer;
    std::string server; // empty: the spooler's own default
    bool listPrinters = false;
    int mode = 0;
    double pageLines = 66;
    std::optional<double> manualPageLength; // set: manual feed
    bool convert = true;
    std::optional<CodePagePair> codePages;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Reads the command line (arguments without the program name); throws UsageError.
Options parseOptions(const std::vector<std::string>& arguments);

std::string usageText();

} // namespace korvane::cli
