#pragma once

#include "journal.h"
#include "printing/spooler.h"

namespace korvane::watch {

// The spooler as a claimed file's job sees it: the job's number is in the journal before any of its
// bytes are sent, and the spooler's confirmation right after it came. The queue shows the file's own
// name, not its name in the claim folder. A journal that cannot be written fails the job.
class JournalingSpooler final : public Spooler {
public:
    JournalingSpooler(Spooler& spooler, Journal& journal, JournalEntry& entry, std::string printer)
        : spooler_(spooler), journal_(journal), entry_(entry), printer_(std::move(printer)) {}

    void openPrinter(const std::string& printerName) override { spooler_.openPrinter(printerName); }
    void startDocument(const std::string& documentName) override;
    void startPage() override { spooler_.startPage(); }
    std::uint32_t writeBytes(std::string_view bytes) override;
    void endPage() override { spooler_.endPage(); }
    void endDocument() override;
    void cancelDocument() noexcept override { spooler_.cancelDocument(); }
    void closePrinter() noexcept override { spooler_.closePrinter(); }
    std::vector<std::string> printerNames() override { return spooler_.printerNames(); }

private:
    void record(EntryState state);

    Spooler& spooler_;
    Journal& journal_;
    JournalEntry& entry_;
    std::string printer_;
    std::uint64_t written_ = 0;
};

} // namespace korvane::watch
