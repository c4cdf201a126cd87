#include "print_job.h"

#include "code_page.h"
#include "line_buffer.h"
#include "messages.h"
#include "out_of_memory.h"
#include "text_file_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace korvane {
namespace {

using namespace std::string_view_literals;

constexpr auto SelectCharacterSet = "\x1B\x52\x02"sv; // ESC R 2: international character set 2
constexpr auto StandardPitch = "\x1B\x21\x00"sv;      // ESC ! 0
constexpr auto BlankLine = "\x0D\x0A"sv;
constexpr std::array<std::string_view, 4> ModeSequences{StandardPitch,     // Standard, 10 cpi
                                                        "\x1B\x21\x01"sv,  // Standard elite, 12 cpi
                                                        "\x1B\x21\x04"sv,  // Condensed
                                                        "\x1B\x21\x05"sv}; // Condensed elite

// Truncates toward zero into the 32-bit range; NaN counts as 0.
std::int32_t truncateToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    return static_cast<std::int32_t>(std::clamp(truncated, double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
}

// Owns the opened printer for one job: closes it on every way out, and cancels the document
// unless the job reached its normal end.
class PrinterSession {
public:
    explicit PrinterSession(Spooler& spooler) : spooler_(spooler) {}
    ~PrinterSession() {
        if (!finished_) {
            spooler_.cancelDocument();
        }
        spooler_.closePrinter();
    }
    PrinterSession(const PrinterSession&) = delete;
    PrinterSession& operator=(const PrinterSession&) = delete;

    void markFinished() { finished_ = true; }

private:
    Spooler& spooler_;
    bool finished_ = false;
};

class PrintJob {
public:
    PrintJob(JobSettings& settings, JobDisplay& display, Spooler& spooler)
        : settings_(settings), display_(display), spooler_(spooler) {}

    // Everything after the printer was opened; spooler failures leave as SpoolerError.
    void run(const std::string& fileName) {
        spooler_.startDocument(fileName);
        spooler_.startPage();
        write(SelectCharacterSet);
        const int mode = settings_.printMode();
        if (mode >= 0 && mode < static_cast<int>(ModeSequences.size())) {
            write(ModeSequences[static_cast<std::size_t>(mode)]);
        }

        TTextFileReader reader;
        reader.OpenForReading(fileName);
        lineCounter_ = 0;
        pageCount_ = 0;
        const std::uint64_t maximum = reader.SizeInBytes();
        display_.setProgressMaximum(maximum);
        display_.setProgressPosition(0);

        LineBuffer spill; // lines that do not lie whole in the reader's block
        while (!reader.IsAtEnd()) {
            // The line with its 0A appended, converted where it stands: the job copies no line.
            const std::span<char> line = reader.ReadNextLineForPrinter(spill);
            if (settings_.convertToOem()) {
                convertToOemInPlace(line.first(line.size() - 1));
            }
            const std::uint32_t written = write({line.data(), line.size()});
            if (lineCounter_ >= settings_.pageLines()) {
                FeedPage(lineCounter_);
                lineCounter_ = 0;
                showPage();
                display_.processEvents();
            } else {
                ++lineCounter_;
            }
            display_.setProgressPosition(std::min(display_.progressPosition() + written, maximum));
        }
        reader.CloseReader();

        write(StandardPitch);
        if (lineCounter_ > 0) {
            spooler_.endPage();
            showPage();
        }
        spooler_.endDocument();
    }

private:
    std::uint32_t write(std::string_view bytes) { return spooler_.writeBytes(bytes); }

    void showPage() {
        ++pageCount_;
        display_.showPageCount(pageCount_);
    }

    // Ends the page: by the spooler's page calls, or by blank lines up to the manual page length.
    void FeedPage(std::int64_t lineCounter) {
        if (settings_.automaticFeed()) {
            spooler_.endPage();
            spooler_.startPage();
            return;
        }
        const std::int64_t pageLength = truncateToInt32(settings_.manualPageLength());
        for (std::int64_t blank = lineCounter; blank <= pageLength; ++blank) {
            spooler_.writeBytes(BlankLine);
        }
    }

    JobSettings& settings_;
    JobDisplay& display_;
    Spooler& spooler_;
    std::int64_t lineCounter_ = 0;
    std::int64_t pageCount_ = 0;
};

} // namespace

bool PrintFile(const std::string& fileName, JobSettings& settings, JobDisplay& display, Spooler& spooler) {
    if (fileName.empty() || !IsExistingFile(fileName)) {
        display.showMessage(formatMessage(messages::FileNotExist, fileName));
        return false;
    }
    const std::string printerName = settings.printerName();
    try {
        spooler.openPrinter(printerName);
    } catch (const SpoolerError&) {
        display.showMessage(formatMessage(messages::ErrorOpenPrinter, printerName));
        return false;
    }
    try {
        PrinterSession session(spooler);
        PrintJob(settings, display, spooler).run(fileName);
        session.markFinished();
    } catch (const SpoolerError&) {
        display.showMessage(formatMessage(messages::ErrorWritingToPrinter, printerName));
        return false;
    } catch (const std::bad_alloc&) {
        // By now the document is cancelled and the job's memory released; the error says what happened
        // without needing more.
        throw EOutOfMemory();
    }
    return true;
}

} // namespace korvane
