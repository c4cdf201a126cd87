#include "korvane_watch.h"

#include "korvane_print.h"
#include "stream_cutter.h"
#include "thread_signals.h"
#include "watch_options.h"
#include "watcher.h"

#include <memory>
#include <thread>

namespace korvane::watch {
namespace {

// A stream's jobs are dropped as files into one folder and printed from there, so that they are
// printed exactly once like any dropped file.
int printStream(WatchOptions options, JobLog& log) {
    const std::filesystem::path folder =
        options.folders.empty() ? defaultStreamFolder() : std::filesystem::path(options.folders.front());
    std::filesystem::create_directories(folder);
    options.folders = {folder.string()};
    auto cutter = std::make_shared<StreamCutter>(*options.stream, folder, options.idle);
    cutter->recoverUnfinished();
    Watcher watcher(options, log);
    // The reader waits on the stream by itself; it leaves termination signals to the watcher's thread.
    std::thread([cutter, &watcher, &log] {
        blockTerminationSignals();
        try {
            cutter->run();
        } catch (const std::exception& error) {
            log.note(error.what());
        }
        watcher.finishWhenIdle();
    }).detach();
    return watcher.run();
}

} // namespace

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
        if (options.stream) {
            return printStream(options, log);
        }
        Watcher watcher(options, log);
        return watcher.run();
    } catch (const std::exception& error) {
        log.note(error.what());
        return cli::JobFailed;
    }
}

} // namespace korvane::watch
