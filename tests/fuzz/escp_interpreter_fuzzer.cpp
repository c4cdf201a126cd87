// Interprets arbitrary streams on every paper and table: each page must lie on its paper, there
// can be no more pages than bytes, and feeding the stream in two pieces must print the same pages.
#include "preview/escp_interpreter.h"

#include <array>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

using namespace korvane::preview;

// Works in builds that compile assert out, and the abort is what the fuzzer records as a crash.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Holds copies of what one page printed, so two runs can be compared after their interpreters are
// gone.
struct PrintedPage {
    std::vector<Glyph> glyphs;
    std::vector<Dot> dots;
    bool operator==(const PrintedPage&) const = default;
};

void checkOnPaper(const Page& page, std::int32_t x, std::int32_t y) {
    check(x >= 0 && x < page.width);
    check(y >= 0 && y < page.height);
}

// Runs one interpreter over both pieces and checks each page as it arrives. An empty second piece
// stands for feeding the stream whole.
std::vector<PrintedPage> interpret(const InterpreterOptions& options, std::string_view first,
                                   std::string_view second) {
    std::vector<PrintedPage> pages;
    EscpInterpreter interpreter(options, [&](const Page& page) {
        // Page numbers start at 1 and have no gaps: the first call finds pages empty and must
        // carry number 1.
        check(page.number == static_cast<int>(pages.size()) + 1);
        for (const Glyph& glyph : page.glyphs) {
            checkOnPaper(page, glyph.x, glyph.y);
            check(glyph.width > 0 && glyph.height > 0);
        }
        for (const Dot& dot : page.dots) {
            checkOnPaper(page, dot.x, dot.y);
        }
        pages.push_back({page.glyphs, page.dots});
    });
    interpreter.feed(first);
    interpreter.feed(second);
    interpreter.finish();
    check(interpreter.pagesDone() == static_cast<int>(pages.size()));
    return pages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::array papers{letterPaper(), twelveInchPaper(), a4Paper(), widePaper()};
    const std::array tables{CharacterTable::Pc437, CharacterTable::Pc850, CharacterTable::Pc852,
                            CharacterTable::Pc866};
    const InterpreterOptions options{papers[provider.ConsumeIntegralInRange<std::size_t>(0, 3)],
                                     tables[provider.ConsumeIntegralInRange<std::size_t>(0, 3)]};
    // The 16-bit split can exceed the stream, so cut is clamped: split 500 on 20 bytes cuts at 20
    // and leaves an empty second piece. Unclamped, substr would throw.
    const auto split = provider.ConsumeIntegral<std::uint16_t>();
    const std::string stream = provider.ConsumeRemainingBytesAsString();
    const std::string_view view(stream);
    const std::size_t cut = std::min<std::size_t>(split, view.size());

    const auto whole = interpret(options, view, {});
    // The bound allows one page beyond the byte count, so an empty stream may print at most one.
    check(whole.size() <= stream.size() + 1);
    check(interpret(options, view.substr(0, cut), view.substr(cut)) == whole);
    return 0;
}
