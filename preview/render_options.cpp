#include "render_options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <getopt.h>

namespace korvane::preview {
namespace {

enum LongOnly { Paper = 256, Charset };

constexpr double MinResolution = 10;
constexpr double MaxResolution = 1200;

double parseResolution(const std::string& text) {
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || stop != text.data() + text.size() || !std::isfinite(value) ||
        value < MinResolution || value > MaxResolution) {
        throw UsageError("--resolution needs pixels per inch from 10 to 1200, not '" + text + "'");
    }
    return value;
}

} // namespace

RenderOptions parseRenderOptions(const std::vector<std::string>& arguments) {
    static const option longOptions[] = {{"output", required_argument, nullptr, 'o'},
                                         {"paper", required_argument, nullptr, Paper},
                                         {"charset", required_argument, nullptr, Charset},
                                         {"resolution", required_argument, nullptr, 'r'},
                                         {"help", no_argument, nullptr, 'h'},
                                         {"version", no_argument, nullptr, 'V'},
                                         {nullptr, 0, nullptr, 0}};

    std::vector<std::string> storage{"korvane-render"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : storage) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    RenderOptions options;
    optind = 0; // a fresh scan on every call
    opterr = 0;
    const int argc = static_cast<int>(storage.size());
    for (int code; (code = getopt_long(argc, argv.data(), ":o:r:hV", longOptions, nullptr)) != -1;) {
        const std::string value = optarg != nullptr ? optarg : "";
        switch (code) {
        case 'o':
            if (value.empty()) {
                throw UsageError("-o needs a file name");
            }
            options.output = value;
            break;
        case Paper: {
            const std::optional<PaperSettings> paper = paperByName(value);
            if (!paper) {
                throw UsageError("unknown paper '" + value + "' (" + std::string(PaperNames) + ")");
            }
            options.settings.paper = *paper;
            break;
        }
        case Charset:
            options.settings.characterTable = characterTableByNumber(value);
            if (!options.settings.characterTable) {
                throw UsageError("unknown character table '" + value + "' (" +
                                 std::string(CharacterTableNames) + ")");
            }
            break;
        case 'r':
            options.settings.resolution = parseResolution(value);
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
    if (optind + 1 < argc) {
        throw UsageError("one file at a time, not '" + storage[static_cast<std::size_t>(optind + 1)] + "'");
    }
    if (optind < argc) {
        options.input = storage[static_cast<std::size_t>(optind)];
    }
    if (!options.output.empty() && options.output != "-" && !outputFormat(options.output)) {
        throw UsageError("the output must be a .pdf or .png file, not '" + options.output + "'");
    }
    return options;
}

std::string outputFor(const RenderOptions& options) {
    if (!options.output.empty()) {
        return options.output;
    }
    if (options.input == "-") {
        return "-";
    }
    return std::filesystem::path(options.input).replace_extension(".pdf").string();
}

std::string renderUsageText() {
    return "Usage: korvane-render [OPTIONS] [FILE|-]\n"
           "Renders a raw ESC/P printer stream (a .prn file, or standard input) as the printer would put it\n"
           "on paper: a PDF with selectable text, or one PNG picture per page.\n"
           "\n"
           "  -o, --output OUT      OUT.pdf, or OUT.png for OUT-1.png, OUT-2.png, ... (default: FILE with "
           ".pdf\n"
           "                        in place of its extension; for standard input a PDF on standard output)\n"
           "      --paper PAPER     letter (8.5 x 11 in continuous paper, the default), 12in, a4 or wide\n"
           "                        (a 15 in carriage)\n"
           "      --charset TABLE   437, 850, 852 or 866 (default: the OEM code page in effect)\n"
           "  -r, --resolution DPI  pixels per inch of PNG pages (default 150)\n"
           "  -h, --help            show this help\n"
           "  -V, --version         show the version\n";
}

} // namespace korvane::preview
