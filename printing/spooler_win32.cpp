#include "printing/default_printer.h"
#include "printing/printer_enumeration.h"
#include "printing/system_spooler.h"
#include "printing/win32_error.h"

#include <limits>
#include <memory>
#include <vector>
#include <windows.h>
#include <winspool.h>

namespace korvane {

static_assert(enumerationVariant(PlatformWin32Nt).structureSize == sizeof(PRINTER_INFO_4A));
static_assert(enumerationVariant(VER_PLATFORM_WIN32_WINDOWS).structureSize == sizeof(PRINTER_INFO_5A));
static_assert(PrinterEnumLocal == PRINTER_ENUM_LOCAL && PrinterEnumConnections == PRINTER_ENUM_CONNECTIONS);

namespace {

[[noreturn]] void throwLastError(const char* call) {
    throw SpoolerError(std::string(call) + ": " + win32ErrorText(GetLastError()));
}

// The platform identifier is fixed for the life of the process: ask once.
std::uint32_t platformId() {
    static const std::uint32_t id = [] {
        OSVERSIONINFOA version{};
        version.dwOSVersionInfoSize = sizeof version;
        return GetVersionExA(&version) ? version.dwPlatformId : 0u;
    }();
    return id;
}

bool enumPrinters(std::uint32_t flags, std::uint32_t level, unsigned char* buffer, std::uint32_t bufferSize,
                  std::uint32_t& needed, std::uint32_t& returned) {
    DWORD neededOut = needed;
    DWORD returnedOut = returned;
    const BOOL ok = EnumPrintersA(flags, nullptr, level, buffer, bufferSize, &neededOut, &returnedOut);
    needed = neededOut;
    returned = returnedOut;
    return ok != FALSE;
}

struct PrinterCloser {
    void operator()(HANDLE printer) const noexcept { ClosePrinter(printer); }
};
using PrinterHandle = std::unique_ptr<void, PrinterCloser>;

// The Windows print spooler (winspool), one printer handle and one raw document at a time.
class Win32Spooler final : public Spooler {
public:
    ~Win32Spooler() override { closePrinter(); }

    void openPrinter(const std::string& printerName) override {
        closePrinter();
        std::vector<char> name(printerName.begin(), printerName.end());
        name.push_back('\0');
        HANDLE printer = nullptr;
        if (!OpenPrinterA(name.data(), &printer, nullptr)) {
            throwLastError("OpenPrinterA");
        }
        printer_.reset(printer);
    }

    void startDocument(const std::string& documentName) override {
        // A document without a name is lost by some spoolers (Wine's); the file's name also tells
        // jobs apart in the queue. Output file and data type stay null: the printer's default applies.
        std::vector<char> name(documentName.begin(), documentName.end());
        name.push_back('\0');
        DOC_INFO_1A document{name.data(), nullptr, nullptr};
        jobId_ = StartDocPrinterA(printer_.get(), 1, reinterpret_cast<BYTE*>(&document));
        if (jobId_ == 0) {
            throwLastError("StartDocPrinterA");
        }
        documentStarted_ = true;
    }

    void startPage() override {
        if (!StartPagePrinter(printer_.get())) {
            throwLastError("StartPagePrinter");
        }
    }

    std::uint32_t writeBytes(std::string_view bytes) override {
        if (bytes.size() > std::numeric_limits<DWORD>::max()) {
            throw SpoolerError("WritePrinter: more than 4 GiB in one write");
        }
        DWORD written = 0;
        if (!WritePrinter(printer_.get(), const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                          &written)) {
            throwLastError("WritePrinter");
        }
        return written;
    }

    void endPage() override {
        if (!EndPagePrinter(printer_.get())) {
            throwLastError("EndPagePrinter");
        }
    }

    void endDocument() override {
        if (!EndDocPrinter(printer_.get())) {
            throwLastError("EndDocPrinter");
        }
        documentStarted_ = false;
    }

    void cancelDocument() noexcept override {
        if (documentStarted_) {
            documentStarted_ = false;
            AbortPrinter(printer_.get());
        }
    }

    void closePrinter() noexcept override {
        cancelDocument();
        printer_.reset();
    }

    std::vector<std::string> printerNames() override {
        return enumeratePrinterNames(enumerationVariant(platformId()), enumPrinters);
    }

    std::int64_t documentJobId() const override { return jobId_; }

    // Windows removes a printed job from its queue (unless the printer keeps printed documents), so a
    // job it no longer knows may have printed.
    JobFate jobFate(const std::string& printer, std::int64_t jobId) override {
        const PrinterHandle handle = openForJobs(printer);
        DWORD needed = 0;
        // Wine's spooler fails for a job it does not know without saying why.
        SetLastError(ERROR_SUCCESS);
        GetJobA(handle.get(), static_cast<DWORD>(jobId), 1, nullptr, 0, &needed);
        if (needed == 0) {
            if (const DWORD error = GetLastError();
                error == ERROR_INVALID_PARAMETER || error == ERROR_SUCCESS) {
                return JobFate::Unknowable;
            }
            throwLastError("GetJobA");
        }
        std::vector<BYTE> buffer(needed);
        if (!GetJobA(handle.get(), static_cast<DWORD>(jobId), 1, buffer.data(), needed, &needed)) {
            throwLastError("GetJobA");
        }
        const DWORD status = reinterpret_cast<const JOB_INFO_1A*>(buffer.data())->Status;
        if ((status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE)) != 0) {
            return JobFate::Delivered;
        }
        // Being removed: part of it may be on paper already.
        if ((status & (JOB_STATUS_DELETING | JOB_STATUS_DELETED)) != 0) {
            return JobFate::Unknowable;
        }
        return (status & JOB_STATUS_SPOOLING) != 0 ? JobFate::HalfSent : JobFate::Delivered;
    }

    void cancelJob(const std::string& printer, std::int64_t jobId) override {
        const PrinterHandle handle = openForJobs(printer);
        if (!SetJobA(handle.get(), static_cast<DWORD>(jobId), 0, nullptr, JOB_CONTROL_DELETE) &&
            GetLastError() != ERROR_INVALID_PARAMETER) {
            throwLastError("SetJobA");
        }
    }

private:
    static PrinterHandle openForJobs(const std::string& printerName) {
        std::vector<char> name(printerName.begin(), printerName.end());
        name.push_back('\0');
        HANDLE printer = nullptr;
        if (!OpenPrinterA(name.data(), &printer, nullptr)) {
            throwLastError("OpenPrinterA");
        }
        return PrinterHandle(printer);
    }

    PrinterHandle printer_;
    bool documentStarted_ = false;
    DWORD jobId_ = 0;
};

} // namespace

std::unique_ptr<Spooler> makeSystemSpooler(const std::string& server) {
    // Windows reaches other machines' printers by their own names (\\server\printer), not by a
    // server chosen for the whole program.
    if (!server.empty()) {
        throw SpoolerError("a print server cannot be chosen on Windows; name the printer as \\\\" + server +
                           "\\PRINTER instead");
    }
    return std::make_unique<Win32Spooler>();
}

std::string systemDefaultPrinter(const std::string& server) {
    if (!server.empty()) {
        return {};
    }
    DWORD size = 0;
    GetDefaultPrinterA(nullptr, &size);
    if (size == 0) {
        return {};
    }
    std::vector<char> name(size);
    if (!GetDefaultPrinterA(name.data(), &size)) {
        return {};
    }
    return name.data();
}

} // namespace korvane
