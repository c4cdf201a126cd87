#include "options.h"

#include "preview/render_settings.h"
#include "printing/printer_preferences.h"

#include <getopt.h>

namespace korvane::cli {
namespace {

enum LongOnly { Preview = FirstProgramOption, Render, Raw, Offset };

} // namespace

Options parseOptions(const std::vector<std::string>& arguments) {
    static const std::vector<option> programOptions{{"list-printers", no_argument, nullptr, 'L'},
                                                    {"preview", required_argument, nullptr, Preview},
                                                    {"render", no_argument, nullptr, Render},
                                                    {"raw", no_argument, nullptr, Raw},
                                                    {"offset", required_argument, nullptr, Offset}};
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
            case Render:
            case Raw:
                requireAtMostOne(
                    {code == Render || options.render == true, code == Raw || options.render == false},
                    "--render and --raw exclude each other");
                options.render = code == Render;
                break;
            case Offset: {
                double x = 0;
                double y = 0;
                if (!parseOffset(value, x, y)) {
                    throw UsageError("--offset needs X,Y in millimetres, e.g. 3,-2.5, not '" + value + "'");
                }
                options.offset = std::pair(x, y);
                break;
            }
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
           "                        OUT.png (OUT-1.png, OUT-2.png, ...), instead of printing it\n"
           "      --render          print the job's pages as the ESC/P printer would print them, for a "
           "printer\n"
           "                        that does not speak ESC/P (a PDF job on CUPS)\n"
           "      --raw             print the job's raw ESC/P bytes (without either: the printer's "
           "remembered\n"
           "                        choice, else raw bytes)\n"
           "      --offset X,Y      move printed pages X mm right and Y mm down (default: the printer's\n"
           "                        remembered offset, else 0,0)\n" +
           switchesHelp();
}

} // namespace korvane::cli
