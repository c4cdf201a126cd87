#include "options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <getopt.h>
#ifdef KORVANE_HAS_PREVIEW
#include "preview/render_settings.h"
#endif

namespace korvane::cli {
namespace {

constexpr std::array<std::string_view, 4> ModeNames{"standard", "standard-elite", "condensed",
                                                    "condensed-elite"};

enum LongOnly { ManualFeed = 256, NoConvert, CodePages, Preview };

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

} // namespace

Options parseOptions(const std::vector<std::string>& arguments) {
    static const option longOptions[] = {{"output", required_argument, nullptr, 'o'},
                                         {"printer", required_argument, nullptr, 'P'},
                                         {"list-printers", no_argument, nullptr, 'L'},
                                         {"server", required_argument, nullptr, 'H'},
                                         {"mode", required_argument, nullptr, 'm'},
                                         {"page-lines", required_argument, nullptr, 'l'},
                                         {"manual-feed", required_argument, nullptr, ManualFeed},
                                         {"no-convert", no_argument, nullptr, NoConvert},
                                         {"codepages", required_argument, nullptr, CodePages},
                                         {"preview", required_argument, nullptr, Preview},
                                         {"quiet", no_argument, nullptr, 'q'},
                                         {"help", no_argument, nullptr, 'h'},
                                         {"version", no_argument, nullptr, 'V'},
                                         {nullptr, 0, nullptr, 0}};

    std::vector<std::string> storage{"korvane-print"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : storage) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    Options options;
    optind = 0; // a fresh scan on every call
    opterr = 0;
    const int argc = static_cast<int>(storage.size());
    for (int code; (code = getopt_long(argc, argv.data(), ":o:P:LH:m:l:qhV", longOptions, nullptr)) != -1;) {
        const std::string value = optarg != nullptr ? optarg : "";
        switch (code) {
        case 'o':
            options.output = value;
            break;
        case 'P':
            options.printer = value;
            break;
        case 'L':
            options.listPrinters = true;
            break;
        case 'H':
            options.server = value;
            break;
        case 'm':
            options.mode = parseMode(value);
            break;
        case 'l':
            options.pageLines = parseNumber(value, "--page-lines");
            break;
        case ManualFeed:
            options.manualPageLength = parseNumber(value, "--manual-feed");
            break;
        case NoConvert:
            options.convert = false;
            break;
        case CodePages:
            options.codePages = parseCodePagePair(value);
            if (!options.codePages) {
                throw UsageError("--codepages needs ANSI:OEM code page numbers, e.g. 1251:866, not '" +
                                 value + "'");
            }
            break;
        case Preview:
#ifdef KORVANE_HAS_PREVIEW
            if (!preview::outputFormat(value)) {
                throw UsageError("--preview needs a .pdf or .png file name, not '" + value + "'");
            }
            options.preview = value;
            break;
#else
            throw UsageError("--preview is not available in this build");
#endif
        case 'q':
            options.quiet = true;
            break;
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
            break;
        case ':':
            throw UsageError(std::string("option ") + argv[optind - 1] + " needs a value");
        default:
            throw UsageError("unknown option " +
                             (optopt != 0 ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1]));
        }
    }
    if ((options.output ? 1 : 0) + (options.printer ? 1 : 0) + (options.preview ? 1 : 0) > 1) {
        throw UsageError("--output, --printer and --preview exclude each other");
    }
    if (options.help || options.version || options.listPrinters) {
        return options;
    }
    if (optind >= argc) {
        throw UsageError("no file to print");
    }
    if (optind + 1 < argc) {
        throw UsageError("one file at a time, not '" + storage[static_cast<std::size_t>(optind + 1)] + "'");
    }
    options.file = storage[static_cast<std::size_t>(optind)];
    return options;
}

std::string usageText() {
    return "Usage: korvane-print [OPTIONS] FILE\n"
           "       korvane-print -L [-H HOST[:PORT]]\n"
           "Prints a plain text file as raw ESC/P bytes.\n"
           "\n"
           "  -P, --printer NAME    print on NAME (default: the spooler's default printer, else the first "
           "listed)\n"
           "  -L, --list-printers   list the printers, one per line, and exit\n"
           "  -H, --server HOST[:PORT]  use the CUPS scheduler on HOST (default: CUPS_SERVER, else the local "
           "one)\n"
           "  -o, --output PATH     send the job's raw byte stream to PATH instead of a printer\n"
#ifdef KORVANE_HAS_PREVIEW
           "      --preview OUT     render the job's stream as the printer would print it, into OUT.pdf or\n"
           "                        OUT.png (OUT-1.png, OUT-2.png, ...), instead of printing it\n"
#endif
           "  -m, --mode MODE       standard | standard-elite | condensed | condensed-elite, or 0-3 (default "
           "standard)\n"
           "  -l, --page-lines N    page lines, any number, fractions and negatives included (default 66)\n"
           "      --manual-feed N   manual feed with page length N (default: automatic feed)\n"
           "      --no-convert      send the bytes as read (default: ANSI to OEM conversion, as in the "
           "window)\n"
           "      --codepages A:O   ANSI and OEM code pages, e.g. 1251:866 (default: KORVANE_CODEPAGES, else "
           "the locale)\n"
           "  -q, --quiet           no progress display\n"
           "  -h, --help            show this help\n"
           "  -V, --version         show the version\n";
}

} // namespace korvane::cli
