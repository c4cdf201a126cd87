// Feeds the reader arbitrary bytes in arbitrary read sizes (as a pipe or a network file delivers
// them) and checks every line against the plain model of the line rules.
#include "printing/text_file_reader.h"
#include "text_model.h"

#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

using korvane::InputFile;

// The file's bytes, delivered in reads of at most the next of the given sizes.
class ChunkedInputFile final : public InputFile {
public:
    ChunkedInputFile(std::string bytes, std::vector<std::size_t> limits)
        : bytes_(std::move(bytes)), limits_(std::move(limits)) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t limit = limits_.empty() ? size : limits_[reads_++ % limits_.size()];
        const std::size_t count = std::min({size, limit, bytes_.size() - position_});
        std::copy_n(bytes_.data() + position_, count, buffer);
        position_ += count;
        return count;
    }
    std::uint64_t size() override { return bytes_.size(); }
    void close() override {}

private:
    std::string bytes_;
    std::vector<std::size_t> limits_;
    std::size_t position_ = 0;
    std::size_t reads_ = 0;
};

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::size_t blockSize = provider.ConsumeIntegralInRange<std::size_t>(1, 300);
    std::vector<std::size_t> limits(provider.ConsumeIntegralInRange<std::size_t>(0, 4));
    for (std::size_t& limit : limits) {
        limit = provider.ConsumeIntegralInRange<std::size_t>(1, 300);
    }
    // 0: a new string per line; 1: one buffer for every line; 2: lines as the job prints them.
    const int way = provider.ConsumeIntegralInRange(0, 2);
    const std::string bytes = provider.ConsumeRemainingBytesAsString();

    korvane::TTextFileReader reader(
        [&](const std::string&) { return std::make_unique<ChunkedInputFile>(bytes, limits); }, blockSize);
    reader.OpenForReading("fuzzed");
    check(reader.SizeInBytes() == bytes.size());

    std::vector<std::string> lines;
    korvane::LineBuffer line;
    line.append("left over from before", 21);
    while (!reader.IsAtEnd()) {
        if (way == 0) {
            lines.push_back(reader.ReadNextLine());
        } else if (way == 1) {
            reader.ReadNextLine(line);
            lines.emplace_back(line.view());
        } else {
            const std::span<char> printed = reader.ReadNextLineForPrinter(line);
            check(!printed.empty() && printed.back() == '\n');
            lines.emplace_back(printed.data(), printed.size() - 1);
        }
    }
    check(lines == korvane::fuzz::modelLines(bytes));
    // The end stays the end.
    check(reader.ReadNextLine().empty());
    check(reader.IsAtEnd());
    reader.CloseReader();
    return 0;
}
