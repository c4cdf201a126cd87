#include "job_options.h"

#include "printing/printer_preferences.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <getopt.h>

namespace korvane::cli {
namespace {

constexpr std::array<std::string_view, 4> ModeNames{"standard", "standard-elite", "condensed",
                                                    "condensed-elite"};

enum JobLongOnly { ManualFeed = 256, NoConvert, CodePages, Render, Raw, Offset };

constexpr std::string_view JobShortOptions = "o:P:H:m:l:";

double parseNumber(const std::string& text, const char* option) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') {
        ++begin;
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value)) {
        throw UsageError(std::string(option) + " needs a number, not '" + text + "'");
    }
    return value;
}

int parseMode(const std::string& text) {
    for (std::size_t index = 0; index < ModeNames.size(); ++index) {
        if (text == ModeNames[index] || text == std::to_string(index)) {
            return static_cast<int>(index);
        }
    }
    throw UsageError("unknown mode '" + text +
                     "' (standard, standard-elite, condensed, condensed-elite or 0-3)");
}

constexpr std::string_view SwitchShortOptions = "qhV";

// Applies one of the switches; false when code is none of them.
bool applySwitch(int code, ProgramSwitches& switches) {
    switch (code) {
    case 'q':
        switches.quiet = true;
        return true;
    case 'h':
        switches.help = true;
        return true;
    case 'V':
        switches.version = true;
        return true;
    default:
        return false;
    }
}

// Applies one of the job options; false when code is none of them.
bool applyJobOption(int code, const std::string& value, JobOptions& options) {
    switch (code) {
    case 'o':
        options.output = value;
        return true;
    case 'P':
        options.printer = value;
        return true;
    case 'H':
        options.server = value;
        return true;
    case 'm':
        options.mode = parseMode(value);
        return true;
    case 'l':
        options.pageLines = parseNumber(value, "--page-lines");
        return true;
    case ManualFeed:
        options.manualPageLength = parseNumber(value, "--manual-feed");
        return true;
    case NoConvert:
        options.convert = false;
        return true;
    case CodePages:
        options.codePages = parseCodePagePair(value);
        if (!options.codePages) {
            throw UsageError("--codepages needs ANSI:OEM code page numbers, e.g. 1251:866, not '" + value +
                             "'");
        }
        return true;
    case Render:
    case Raw:
        requireAtMostOne({code == Render || options.render == true, code == Raw || options.render == false},
                         "--render and --raw exclude each other");
        options.render = code == Render;
        return true;
    case Offset: {
        double x = 0;
        double y = 0;
        if (!parseOffset(value, x, y)) {
            throw UsageError("--offset needs X,Y in millimetres, e.g. 3,-2.5, not '" + value + "'");
        }
        options.offset = std::pair(x, y);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

std::vector<std::string>
scanOptions(const std::vector<std::string>& arguments, JobOptions& job, ProgramSwitches& switches,
            const std::vector<option>& programOptions, const std::string& programShortOptions,
            const std::function<void(int code, const std::string& value)>& programOption) {
    std::vector<option> longOptions{{"output", required_argument, nullptr, 'o'},
                                    {"printer", required_argument, nullptr, 'P'},
                                    {"server", required_argument, nullptr, 'H'},
                                    {"mode", required_argument, nullptr, 'm'},
                                    {"page-lines", required_argument, nullptr, 'l'},
                                    {"manual-feed", required_argument, nullptr, ManualFeed},
                                    {"no-convert", no_argument, nullptr, NoConvert},
                                    {"codepages", required_argument, nullptr, CodePages},
                                    {"render", no_argument, nullptr, Render},
                                    {"raw", no_argument, nullptr, Raw},
                                    {"offset", required_argument, nullptr, Offset}};
    longOptions.insert(longOptions.end(), programOptions.begin(), programOptions.end());
    longOptions.insert(longOptions.end(), {{"quiet", no_argument, nullptr, 'q'},
                                           {"help", no_argument, nullptr, 'h'},
                                           {"version", no_argument, nullptr, 'V'},
                                           {nullptr, 0, nullptr, 0}});
    const std::string shortOptions =
        ":" + std::string(JobShortOptions) + programShortOptions + std::string(SwitchShortOptions);

    // getopt_long wants the program's name first and writable strings.
    std::vector<std::string> storage{"korvane"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : storage) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    optind = 0; // a fresh scan on every call
    opterr = 0;
    const int argc = static_cast<int>(storage.size());
    for (int code;
         (code = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        const std::string value = optarg != nullptr ? optarg : "";
        if (code == ':') {
            throw UsageError(std::string("option ") + argv[optind - 1] + " needs a value");
        }
        if (code == '?') {
            throw UsageError("unknown option " +
                             (optopt != 0 ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1]));
        }
        if (!applyJobOption(code, value, job) && !applySwitch(code, switches)) {
            programOption(code, value);
        }
    }
    return {storage.begin() + optind, storage.end()};
}

void requireAtMostOne(std::initializer_list<bool> given, const char* message) {
    if (std::count(given.begin(), given.end(), true) > 1) {
        throw UsageError(message);
    }
}

std::string jobOptionsHelp() {
    return "  -P, --printer NAME    print on NAME (default: the spooler's default printer, else the first "
           "listed)\n"
           "  -H, --server HOST[:PORT]  use the CUPS scheduler on HOST (default: CUPS_SERVER, else the local "
           "one)\n"
           "  -o, --output PATH     send the job's raw byte stream to PATH instead of a printer\n"
           "  -m, --mode MODE       standard | standard-elite | condensed | condensed-elite, or 0-3 (default "
           "standard)\n"
           "  -l, --page-lines N    page lines, any number, fractions and negatives included (default 66)\n"
           "      --manual-feed N   manual feed with page length N (default: automatic feed)\n"
           "      --no-convert      send the bytes as read (default: ANSI to OEM conversion, as in the "
           "window)\n"
           "      --codepages A:O   ANSI and OEM code pages, e.g. 1251:866 (default: KORVANE_CODEPAGES, else "
           "the locale)\n";
}

std::string pagesOptionsHelp() {
    return "      --render          print the job's pages as the ESC/P printer would print them, for a "
           "printer\n"
           "                        that does not speak ESC/P (a PDF job on CUPS)\n"
           "      --raw             print the job's raw ESC/P bytes (without either: the printer's "
           "remembered\n"
           "                        choice, else raw bytes)\n"
           "      --offset X,Y      move printed pages X mm right and Y mm down (default: the printer's\n"
           "                        remembered offset, else 0,0)\n";
}

std::string switchesHelp() {
    return "  -q, --quiet           no progress display\n"
           "  -h, --help            show this help\n"
           "  -V, --version         show the version\n";
}

} // namespace korvane::cli
