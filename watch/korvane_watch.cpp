#include "korvane_watch.h"

#include "korvane_print.h"
#include "watch_options.h"
#include "watcher.h"

namespace korvane::watch {

int runKorvaneWatch(const std::vector<std::string>& arguments, std::FILE* outputStream,
                    std::FILE* errorStream) {
    WatchOptions options;
    try {
        options = parseWatchOptions(arguments);
        if (options.codePages) {
            SetCodePages(*options.codePages);
        }
    } catch (const std::exception& error) {
        std::fprintf(errorStream, "korvane-watch: %s\nTry 'korvane-watch --help'.\n", error.what());
        return cli::UsageFailed;
    }
    if (options.help) {
        std::fputs(watchUsageText().c_str(), outputStream);
        return cli::Success;
    }
    if (options.version) {
        std::fprintf(outputStream, "korvane-watch %s\n", KORVANE_VERSION);
        return cli::Success;
    }
    JobLog log(errorStream);
    try {
        Watcher watcher(options, log);
        return watcher.run();
    } catch (const std::exception& error) {
        log.note(error.what());
        return cli::JobFailed;
    }
}

} // namespace korvane::watch
