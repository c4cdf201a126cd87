#include "options.h"

#include "preview/render_settings.h"

#include <getopt.h>

namespace korvane::cli {
namespace {

enum LongOnly { Preview = FirstProgramOption };

} // namespace

Options parseOptions(const std::vector<std::string>& arguments) {
    static const std::vector<option> programOptions{{"list-printers", no_argument, nullptr, 'L'},
                                                    {"preview", required_argument, nullptr, Preview},
                                                    {"quiet", no_argument, nullptr, 'q'},
                                                    {"help", no_argument, nullptr, 'h'},
                                                    {"version", no_argument, nullptr, 'V'}};
    Options options;
    const std::vector<std::string> operands =
        scanOptions(arguments, options, programOptions, "LqhV", [&](int code, const std::string& value) {
            switch (code) {
            case 'L':
                options.listPrinters = true;
                break;
            case Preview:
                if (!preview::outputFormat(value)) {
                    throw UsageError("--preview needs a .pdf or .png file name, not '" + value + "'");
                }
                options.preview = value;
                break;
            case 'q':
                options.quiet = true;
                break;
            case 'h':
                options.help = true;
                break;
            case 'V':
                options.version = true;
                break;
            }
        });
    if ((options.output ? 1 : 0) + (options.printer ? 1 : 0) + (options.preview ? 1 : 0) > 1) {
        throw UsageError("--output, --printer and --preview exclude each other");
    }
    if (options.help || options.version || options.listPrinters) {
        return options;
    }
    if (operands.empty()) {
        throw UsageError("no file to print");
    }
    if (operands.size() > 1) {
        throw UsageError("one file at a time, not '" + operands[1] + "'");
    }
    options.file = operands.front();
    return options;
}

std::string usageText() {
    return "Usage: korvane-print [OPTIONS] FILE\n"
           "       korvane-print -L [-H HOST[:PORT]]\n"
           "Prints a plain text file as raw ESC/P bytes.\n"
           "\n"
           "  -L, --list-printers   list the printers, one per line, and exit\n" +
           jobOptionsHelp() +
           "      --preview OUT     render the job's stream as the printer would print it, into OUT.pdf or\n"
           "                        OUT.png (OUT-1.png, OUT-2.png, ...), instead of printing it\n"
           "  -q, --quiet           no progress display\n"
           "  -h, --help            show this help\n"
           "  -V, --version         show the version\n";
}

} // namespace korvane::cli
