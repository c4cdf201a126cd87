#include "options.h"

#include "preview/render_settings.h"

#include <getopt.h>

namespace korvane::cli {
namespace {

enum LongOnly { Preview = FirstProgramOption };

} // namespace

Options parseOptions(const std::vector<std::string>& arguments) {
    static const std::vector<option> programOptions{{"list-printers", no_argument, nullptr, 'L'},
                                                    {"preview", required_argument, nullptr, Preview}};
    Options options;
    const std::vector<std::string> operands = scanOptions(
        arguments, options, options, programOptions, "L", [&](int code, const std::string& value) {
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
            }
        });
    requireAtMostOne({options.output.has_value(), options.printer.has_value(), options.preview.has_value()},
                     "--output, --printer and --preview exclude each other");
    if ((options.render || options.offset) && (options.output || options.preview)) {
        throw UsageError("--render, --raw and --offset are for printers, not for --output or --preview");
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
           "                        OUT.png (OUT-1.png, OUT-2.png, ...), instead of printing it\n" +
           pagesOptionsHelp() + switchesHelp();
}

} // namespace korvane::cli
