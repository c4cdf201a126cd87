#include "watch_options.h"

#include <charconv>
#include <getopt.h>

namespace korvane::watch {
namespace {

enum LongOnly { Settle = cli::FirstProgramOption, Delete, Once, Stream, Idle };

std::chrono::milliseconds parseMilliseconds(const std::string& text, const char* option) {
    long long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0) {
        throw cli::UsageError(std::string(option) + " needs milliseconds, not '" + text + "'");
    }
    return std::chrono::milliseconds(value);
}

} // namespace

WatchOptions parseWatchOptions(const std::vector<std::string>& arguments) {
    static const std::vector<option> programOptions{{"settle", required_argument, nullptr, Settle},
                                                    {"delete", no_argument, nullptr, Delete},
                                                    {"once", no_argument, nullptr, Once},
                                                    {"stream", required_argument, nullptr, Stream},
                                                    {"idle", required_argument, nullptr, Idle}};
    WatchOptions options;
    options.folders = cli::scanOptions(arguments, options, options, programOptions, "",
                                       [&](int code, const std::string& value) {
                                           switch (code) {
                                           case Settle:
                                               options.settle = parseMilliseconds(value, "--settle");
                                               break;
                                           case Delete:
                                               options.deletePrinted = true;
                                               break;
                                           case Once:
                                               options.once = true;
                                               break;
                                           case Stream:
                                               options.stream = value;
                                               break;
                                           case Idle:
                                               options.idle = parseMilliseconds(value, "--idle");
                                               break;
                                           }
                                       });
    cli::requireAtMostOne({options.output.has_value(), options.printer.has_value()},
                          "--output and --printer exclude each other");
    if ((options.render || options.offset) && options.output) {
        throw cli::UsageError("--render, --raw and --offset are for printers, not for --output");
    }
    if (options.help || options.version) {
        return options;
    }
    if (options.stream && options.folders.size() > 1) {
        throw cli::UsageError("a stream's jobs go into one folder, not " +
                              std::to_string(options.folders.size()));
    }
    if (!options.stream && options.folders.empty()) {
        throw cli::UsageError("no folder to watch");
    }
    return options;
}

std::string watchUsageText() {
    return "Usage: korvane-watch [OPTIONS] FOLDER...\n"
           "       korvane-watch [OPTIONS] --stream PATH [FOLDER]\n"
           "Prints every file that arrives in each FOLDER, exactly once, as raw ESC/P bytes or, with "
           "--render,\n"
           "as the pages the ESC/P printer would print.\n"
           "\n" +
           cli::jobOptionsHelp() + cli::pagesOptionsHelp() +
           "      --settle MS       take a file once it has not changed for MS milliseconds (default 1000)\n"
           "      --delete          remove a printed file instead of moving it into FOLDER/printed\n"
           "      --once            print what the folders hold, then exit\n"
           "      --stream PATH     cut a named pipe, a device or standard input (-) into jobs\n"
           "      --idle MS         a stream's job ends after MS milliseconds without data (default 3000)\n" +
           cli::switchesHelp();
}

} // namespace korvane::watch
