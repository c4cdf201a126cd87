#pragma once

#include "printing/code_page.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct option;

namespace korvane::cli {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What every program that prints files takes from its command line: where the job goes and how it
// is printed.
struct JobOptions {
    std::optional<std::string> output;
    std::optional<std::string> printer;
    std::string server; // empty: the spooler's own default
    int mode = 0;
    double pageLines = 66;
    std::optional<double> manualPageLength; // set: manual feed
    bool convert = true;
    std::optional<CodePagePair> codePages;
    std::optional<bool> render; // pages (true) or raw bytes (false); none: the printer's remembered choice
    std::optional<std::pair<double, double>> offset; // millimetres right and down, for pages
};

// The switches every program that prints files takes besides its job options (-q, -h, -V).
struct ProgramSwitches {
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Codes a program gives its own long-only options, above those of the job options.
inline constexpr int FirstProgramOption = 300;

// Scans arguments (without the program name) with getopt_long: the job options go into job, the
// switches into switches, every other option of programOptions / programShortOptions is handed to
// programOption with its value. Returns the operands in order; throws UsageError.
std::vector<std::string>
scanOptions(const std::vector<std::string>& arguments, JobOptions& job, ProgramSwitches& switches,
            const std::vector<option>& programOptions, const std::string& programShortOptions,
            const std::function<void(int code, const std::string& value)>& programOption);

// Throws UsageError(message) when more than one of the given options is set. The message is whole at
// the call, so that the guide's list of messages can be checked against the sources.
void requireAtMostOne(std::initializer_list<bool> given, const char* message);

// The help lines of the job options, as both programs list them.
std::string jobOptionsHelp();

// The help lines of --render, --raw and --offset, as both programs list them.
std::string pagesOptionsHelp();

// The help lines of the switches, the last ones of both programs' help.
std::string switchesHelp();

} // namespace korvane::cli
