#pragma once

#include "character_table.h"
#include "page.h"
#include "paper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace korvane::preview {

// How far a character of the printer's proportional font advances, single width and full size, in
// page units.
using ProportionalWidths = std::function<std::int32_t(char32_t)>;

struct InterpreterOptions {
    PaperSettings paper = letterPaper();
    CharacterTable characterTable = defaultCharacterTable();
    ProportionalWidths proportionalWidths =
        nullptr; // none: a printer without a proportional font ignores ESC p
};

// A 24-pin ESC/P printer: feed it the raw stream in pieces of any size, and it hands each page to
// the sink as soon as the page is done. Only the page being printed is held. Never throws on bad
// input: what the printer would ignore is ignored, and a command cut off by the end of a piece
// continues with the next piece.
class EscpInterpreter {
public:
    EscpInterpreter(const InterpreterOptions& options, PageSink sink);
    ~EscpInterpreter();
    EscpInterpreter(const EscpInterpreter&) = delete;
    EscpInterpreter& operator=(const EscpInterpreter&) = delete;

    void feed(std::string_view bytes);

    // End of the stream: hands over the last page if anything was printed on it. An unfinished
    // command at the end is dropped.
    void finish();

    int pagesDone() const;

private:
    class Printer;
    std::unique_ptr<Printer> printer_;
};

} // namespace korvane::preview
