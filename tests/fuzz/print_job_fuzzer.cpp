// Prints arbitrary files with arbitrary settings and checks the job's whole byte stream, its page
// ends and its page count against a plain model of the job.
#include "printing/code_page.h"
#include "printing/print_job.h"
#include "support/recording_job.h"
#include "support/temp_dir.h"
#include "text_model.h"

#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

namespace {

using namespace korvane;

std::unique_ptr<test::TempDir> folder;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// ANSI to OEM one byte at a time: the line's conversion must equal this and keep its length.
std::string convertByBytes(const std::string& line) {
    std::string converted;
    for (const char byte : line) {
        const std::string one = ConvertToOem(std::string(1, byte));
        check(one.size() == 1);
        converted += one;
    }
    return converted;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetCodePages({1251, 866});
    folder = std::make_unique<test::TempDir>();
    std::atexit([] { folder.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    test::EventLog log;
    test::RecordingSettings settings(log);
    settings.mode = provider.ConsumeIntegralInRange(-1, 4);
    settings.convert = provider.ConsumeBool();
    settings.lines = provider.ConsumeIntegralInRange(-2, 6) + (provider.ConsumeBool() ? 0.5 : 0.0);
    settings.automatic = provider.ConsumeBool();
    settings.manualLength = provider.ConsumeIntegralInRange(-2, 8) + 0.75;
    const std::string bytes = provider.ConsumeRemainingBytesAsString();

    test::RecordingSpooler spooler(log);
    test::RecordingDisplay display(log);
    check(PrintFile(folder->write("job.txt", bytes), settings, display, spooler));

    std::vector<std::string> lines = fuzz::modelLines(bytes);
    if (settings.convert) {
        std::transform(lines.begin(), lines.end(), lines.begin(), convertByBytes);
    }
    const fuzz::JobModelResult expected =
        fuzz::modelJob(lines, {settings.mode, settings.lines, settings.automatic,
                               static_cast<std::int32_t>(settings.manualLength)});
    check(spooler.stream == expected.stream);
    check(std::count(log.begin(), log.end(), "endPage") == expected.endPages);
    check(display.pageLabel.value_or(0) == expected.pages);
    check(display.maximum == bytes.size());
    return 0;
}
