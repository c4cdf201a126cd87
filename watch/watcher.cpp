#include "watcher.h"

#include "fixed_settings.h"
#include "folder_events.h"
#include "journaling_spooler.h"
#include "korvane_print.h"
#include "printer_spooler.h"
#include "printing/default_printer.h"
#include "printing/in_out_error.h"
#include "printing/messages.h"
#include "printing/print_job.h"
#include "printing/printer_list.h"
#include "printing/process.h"
#include "printing/spooler_file.h"
#include "printing/system_spooler.h"
#include "watched_spooler.h"

#include <algorithm>
#include <unistd.h>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A scan finds what notifications missed (a network folder, lost events).
constexpr auto RescanInterval = 5s;
constexpr std::chrono::seconds LongestBackoff = 60s;
constexpr std::string_view MayHavePrinted = "may have printed";
constexpr std::string_view NoPrinters = "no printers are set up";

std::string fileFault(const std::exception& error) {
    std::string reason = errorBoxText(error.what());
    if (const auto* refusal = dynamic_cast<const EInOutError*>(&error);
        refusal && !refusal->SystemReason().empty()) {
        reason += " (" + refusal->SystemReason() + ")";
    }
    return reason;
}

} // namespace

Watcher::Watcher(const WatchOptions& options, JobLog& log)
    : options_(options), log_(log), settling_(options.settle) {
    for (const std::string& folder : options_.folders) {
        folders_.push_back(std::make_unique<WatchedFolder>(folder, options_.deletePrinted));
        for (JournalEntry& entry : folders_.back()->journal().unfinished()) {
            pending_.push_back({folders_.size() - 1, std::move(entry)});
        }
    }
}

// The raw stream's spooler; it also answers for a job of pages, which is a job on the same queue.
std::unique_ptr<Spooler> Watcher::makeSpooler() const {
    if (options_.output) {
        return std::make_unique<FileSpooler>();
    }
    return makeSystemSpooler(options_.server);
}

int Watcher::run() {
    std::vector<fs::path> paths(options_.folders.begin(), options_.folders.end());
    FolderEvents events(paths); // before the scan, so that nothing arrives unseen between them
    auto nextScan = Clock::now();
    bool scannedToFinish = false;
    for (;;) {
        const auto now = Clock::now();
        if (terminationSignal() != 0) {
            return stop();
        }
        // The last look before the end takes in what arrived up to the moment the end was asked for.
        const bool finishing = options_.once || finishWhenIdle_;
        if (now >= nextScan || (finishing && !scannedToFinish)) {
            scannedToFinish = finishing;
            for (std::size_t folder = 0; folder < folders_.size(); ++folder) {
                scan(folder, now);
            }
            nextScan = now + RescanInterval;
        }
        if (!pending_.empty() && now >= retryAt_) {
            Outcome outcome;
            {
                const PrinterJobRunning running;
                outcome = handle(pending_.front());
            }
            if (outcome == Outcome::Stopped) {
                pending_.pop_front();
                return stop();
            }
            if (outcome == Outcome::SpoolerFault) {
                retryLater(pending_.front());
                continue;
            }
            pending_.pop_front();
            backoff_ = 0s;
            continue;
        }
        if (pending_.empty()) {
            if (const auto ready = settling_.takeReady(now)) {
                try {
                    if (auto entry = folders_[ready->folder]->claim(ready->name)) {
                        pending_.push_back({ready->folder, std::move(*entry)});
                    }
                } catch (const std::exception& error) {
                    log_.note(error.what());
                }
                continue;
            }
            if (finishing && settling_.empty()) {
                return cli::Success;
            }
        }
        auto until = nextScan;
        if (const auto check = settling_.nextCheck(); check && pending_.empty()) {
            until = std::min(until, *check);
        }
        if (!pending_.empty()) {
            until = std::min(until, retryAt_);
        }
        waitForChanges(events, until);
    }
}

void Watcher::waitForChanges(FolderEvents& events, Clock::time_point until) {
    const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    bool lost = false;
    const auto changes = events.wait(std::max(timeout, 0ms), lost);
    const auto now = Clock::now();
    for (const auto& change : changes) {
        if (WatchedFolder::isJobName(change.name)) {
            settling_.notice(change.folder, folders_[change.folder]->path() / change.name, now);
        }
    }
    if (lost) {
        for (std::size_t folder = 0; folder < folders_.size(); ++folder) {
            scan(folder, now);
        }
    }
}

void Watcher::scan(std::size_t folder, Clock::time_point now) {
    std::error_code error;
    std::vector<fs::path> found;
    for (const auto& file : fs::directory_iterator(folders_[folder]->path(), error)) {
        if (WatchedFolder::isJobName(file.path().filename().string())) {
            found.push_back(file.path());
        }
    }
    if (error) {
        log_.note(folders_[folder]->path().string() + ": " + error.message());
    }
    // Files present at a start arrived in the order of their modification times.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        std::error_code ignored;
        return fs::last_write_time(a, ignored) < fs::last_write_time(b, ignored);
    });
    for (const fs::path& path : found) {
        settling_.notice(folder, path, now);
    }
}

void Watcher::retryLater(const Pending& pending) {
    backoff_ = std::min(LongestBackoff, std::max(1s, backoff_ * 2));
    retryAt_ = Clock::now() + backoff_;
    log_.job(pending.entry.name, pending.entry.printer,
             "waiting " + std::to_string(backoff_.count()) + " s: " + fault_);
}

// Stopping leaves no claimed file that nothing was sent of: those go back where they came from.
int Watcher::stop() {
    for (const Pending& pending : pending_) {
        if (pending.entry.state == EntryState::Claimed) {
            folders_[pending.folder]->unclaim(pending.entry);
        }
    }
    return 128 + terminationSignal();
}

Watcher::Outcome Watcher::handle(Pending& pending) {
    WatchedFolder& folder = *folders_[pending.folder];
    switch (pending.entry.state) {
    case EntryState::Claimed:
        if (!fs::exists(folder.claimedFile(pending.entry))) {
            // Claimed in the journal, and the move never happened, or the file is gone.
            folder.journal().close(pending.entry);
            return Outcome::Done;
        }
        return print(pending);
    case EntryState::Sending:
        return settleSent(pending, true);
    case EntryState::Confirmed:
        finishPrinted(pending, "printed");
        return Outcome::Done;
    case EntryState::Failed:
        finishFailed(pending, pending.entry.reason);
        return Outcome::Done;
    }
    return Outcome::Done;
}

Watcher::Outcome Watcher::settleSent(Pending& pending, bool reprint) {
    JournalEntry& entry = pending.entry;
    JobFate fate = JobFate::Unknowable;
    try {
        const auto spooler = makeSpooler();
        if (entry.jobId != 0) {
            fate = spooler->jobFate(entry.printer, entry.jobId);
        }
        if (fate == JobFate::HalfSent) {
            spooler->cancelJob(entry.printer, entry.jobId);
        }
    } catch (const SpoolerError& error) {
        fault_ = error.what();
        return Outcome::SpoolerFault;
    }
    switch (fate) {
    case JobFate::Delivered:
        finishPrinted(pending, "printed, job " + std::to_string(entry.jobId));
        return reprint ? Outcome::Done : Outcome::Stopped;
    case JobFate::Unknowable:
        finishFailed(pending, std::string(MayHavePrinted));
        return reprint ? Outcome::Done : Outcome::Stopped;
    case JobFate::HalfSent:
    case JobFate::NotDelivered:
        break;
    }
    entry.state = EntryState::Claimed;
    entry.jobId = 0;
    folders_[pending.folder]->journal().record(entry);
    if (!reprint) {
        folders_[pending.folder]->unclaim(entry);
        log_.job(entry.name, entry.printer, "abandoned");
        return Outcome::Stopped;
    }
    return print(pending);
}

Watcher::Outcome Watcher::print(Pending& pending) {
    WatchedFolder& folder = *folders_[pending.folder];
    std::string printer;
    if (options_.output) {
        printer = *options_.output;
    } else if (options_.printer) {
        printer = *options_.printer;
    } else if (printer = systemDefaultPrinter(options_.server); printer.empty()) {
        cli::WatchedSpooler listing(makeSpooler());
        const std::vector<std::string> names = GetPrinterNames(listing);
        if (names.empty()) {
            fault_ = listing.failureReason().empty() ? std::string(NoPrinters) : listing.failureReason();
            return Outcome::SpoolerFault;
        }
        printer = names.front();
    }
    cli::WatchedSpooler spooler(
        options_.output ? makeSpooler()
                        : cli::makePrinterSpooler(
                              options_, printer, [this](const std::string& problem) { log_.note(problem); }));

    JournalingSpooler journaling(spooler, folder.journal(), pending.entry, printer);
    cli::FixedSettings settings(options_, printer);
    const bool showProgress = !options_.quiet && ::isatty(::fileno(log_.stream())) == 1;
    WatchDisplay display(log_.stream(), showProgress, pending.entry.name);
    bool printed = false;
    std::string unprintable;
    try {
        printed = PrintFile(folder.claimedFile(pending.entry).string(), settings, display, journaling);
    } catch (const EInOutError& error) {
        unprintable = fileFault(error);
    } catch (const std::bad_alloc& error) {
        unprintable = fileFault(error);
    }
    display.finishProgress();

    if (printed) {
        finishPrinted(pending, "printed, " + std::to_string(display.pageCount()) + " pages");
        return terminationSignal() != 0 ? Outcome::Stopped : Outcome::Done;
    }
    if (terminationSignal() != 0) {
        // Abandoned: the job cancelled, the file back in the folder.
        if (pending.entry.state == EntryState::Sending) {
            return settleSent(pending, false);
        }
        folder.unclaim(pending.entry);
        log_.job(pending.entry.name, printer, "abandoned");
        return Outcome::Stopped;
    }
    if (!unprintable.empty()) {
        finishFailed(pending, unprintable);
        return Outcome::Done;
    }
    if (display.message() ==
        formatMessage(messages::FileNotExist, folder.claimedFile(pending.entry).string())) {
        folder.journal().close(pending.entry); // someone removed the claimed file
        return Outcome::Done;
    }
    fault_ = display.message();
    if (!spooler.failureReason().empty()) {
        fault_ += " " + spooler.failureReason();
    }
    pending.entry.printer = printer;
    return Outcome::SpoolerFault;
}

void Watcher::finishPrinted(Pending& pending, const std::string& result) {
    folders_[pending.folder]->finishPrinted(pending.entry);
    log_.job(pending.entry.name, pending.entry.printer, result);
}

void Watcher::finishFailed(Pending& pending, const std::string& reason) {
    folders_[pending.folder]->finishFailed(pending.entry, reason);
    log_.job(pending.entry.name, pending.entry.printer, "failed: " + reason);
}

} // namespace korvane::watch
