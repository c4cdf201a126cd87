#include "escp_interpreter.h"

#include "escp_parser.h"
#include "overstrike_index.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace korvane::preview {
namespace {

constexpr unsigned char Esc = 0x1B;

constexpr std::int32_t LineHeight = UnitsPerInch / 6;         // nominal character size and default spacing
constexpr std::int32_t Sixtieth = UnitsPerInch / 60;          // ESC A, ESC $, 60 dpi images, 8-dot rows
constexpr std::int32_t OneEightieth = UnitsPerInch / 180;     // ESC 3, ESC J, ESC \, 24-dot rows
constexpr std::int32_t ThreeSixtieth = UnitsPerInch / 360;    // ESC +, ESC c, 48-dot rows
constexpr std::int32_t MaximumFormLength = 22 * UnitsPerInch; // the longest form printers take

int word(unsigned char low, unsigned char high) {
    return low | high << 8;
}

} // namespace

class EscpInterpreter::Printer : private EscpStreamHandler {
public:
    Printer(const InterpreterOptions& options, PageSink sink)
        : paper_(options.paper), table_(options.characterTable),
          proportionalWidths_(options.proportionalWidths), sink_(std::move(sink)) {
        reset();
        x_ = leftMargin_;
        startLineBuffer();
        page_.number = 1;
    }

    void feed(std::string_view bytes) { parser_.feed(bytes); }

    void finish() {
        parser_.abandon();
        justifyLine();
        if (!page_.glyphs.empty() || !page_.dots.empty()) {
            emitPage();
        }
    }

    int pagesDone() const { return pagesDone_; }

private:
    // --- Text and control codes ------------------------------------------------------------

    void text(unsigned char byte) override {
        if (italicTable_ && byte >= 0x80) {
            // The italic table repeats the lower half in italics; its control codes stay codes
            // unless ESC 6 made them printable.
            if (byte < 0xA0 && !upperControlsPrintable_) {
                text(byte & 0x7F);
            } else {
                print(chart_[byte & 0x7F], attribute::Italic);
            }
            return;
        }
        if (byte >= 0x20 && byte != 0x7F) {
            print(chart_[byte]);
            return;
        }
        switch (byte) {
        case Esc: // from the italic table's upper control codes
            parser_.beginEscape();
            return;
        case 0x08: // BS
            if (x_ - advance() >= leftMargin_) {
                x_ -= advance();
            }
            startLineBuffer();
            return;
        case 0x09: // HT
            horizontalTab();
            return;
        case 0x0A: // LF
            lineFeed(lineSpacing_);
            return;
        case 0x0B: // VT
            verticalTab();
            return;
        case 0x0C: // FF
            newPage();
            return;
        case 0x0D: // CR
            justifyLine();
            x_ = leftMargin_;
            doubleWidthLine_ = false;
            startLineBuffer();
            return;
        case 0x0E: // SO
            doubleWidthLine_ = true;
            return;
        case 0x0F: // SI
            condensed_ = true;
            return;
        case 0x12: // DC2
            condensed_ = false;
            return;
        case 0x14: // DC4
            doubleWidthLine_ = false;
            return;
        case 0x18: // CAN: the text not yet printed is dropped
            glyphIndex_.truncate(page_.glyphs, lineBufferStart_);
            x_ = lineBufferX_;
            return;
        default:
            return;
        }
    }

    // The width of a character cell in the current pitch, without double width.
    std::int32_t columnWidth() const {
        if (hmi_) {
            return *hmi_;
        }
        switch (pitch_) {
        case 12:
            return condensed_ ? UnitsPerInch / 20 : UnitsPerInch / 12;
        case 15:
            return UnitsPerInch / 15;
        default:
            return condensed_ ? UnitsPerInch * 7 / 120 : UnitsPerInch / 10;
        }
    }

    bool doubleWide() const { return doubleWidth_ || doubleWidthLine_; }

    // A character's cell, and how far the head moves past it: ESC SP adds its space beside the
    // character, doubled with it.
    std::int32_t characterWidth() const { return doubleWide() ? 2 * columnWidth() : columnWidth(); }
    std::int32_t advance() const { return characterWidth() + extraSpace(); }
    std::int32_t extraSpace() const { return doubleWide() ? 2 * extraSpace_ : extraSpace_; }

    Attributes attributes() const {
        using namespace attribute;
        Attributes result = 0;
        result |= bold_ ? Bold : 0;
        result |= doubleStrike_ ? DoubleStrike : 0;
        result |= italic_ ? Italic : 0;
        result |= underline_ ? Underline : 0;
        result |= strikeThrough_ ? StrikeThrough : 0;
        result |= overscore_ ? Overscore : 0;
        result |= proportional_ ? Proportional : condensed_ && pitch_ != 15 && !hmi_ ? Condensed : 0;
        result |= doubleWide() ? DoubleWidth : 0;
        result |= doubleHeight_ ? DoubleHeight : 0;
        result |= script_ == Script::Super ? Superscript : 0;
        result |= script_ == Script::Sub ? Subscript : 0;
        return result;
    }

    // Whatever prints or moves the paper empties the printer's line buffer.
    void startLineBuffer() {
        lineBufferStart_ = page_.glyphs.size();
        lineBufferX_ = x_;
    }

    // ESC ( ^: every byte is a character, control codes included.
    void dataCharacter(unsigned char byte) override {
        if (italicTable_ && byte >= 0x80) {
            print(chart_[byte & 0x7F], attribute::Italic);
        } else {
            print(chart_[byte]);
        }
    }

    // ESC p: each character as wide as the proportional font's; the pitch, condensed and ESC c
    // apply again after ESC p 0.
    std::int32_t characterWidth(char32_t code) const {
        if (!proportional_) {
            return characterWidth();
        }
        std::int32_t width = proportionalWidths_(code);
        if (script_ != Script::None) {
            width = width * ScriptSize::num / ScriptSize::den;
        }
        return doubleWide() ? 2 * width : width;
    }

    void print(char32_t code, Attributes extra = 0) {
        const std::int32_t width = characterWidth(code);
        if (x_ + width > rightMargin_ && x_ > leftMargin_) {
            lineFeed(lineSpacing_);
        }
        Glyph glyph{x_,    y_,
                    width, doubleHeight_ ? 2 * LineHeight : LineHeight,
                    code,  static_cast<Attributes>(attributes() | extra)};
        if (script_ != Script::None) {
            // Smaller characters at the top or the bottom of the line.
            const std::int32_t full = glyph.height;
            glyph.height = full * ScriptSize::num / ScriptSize::den;
            glyph.y += script_ == Script::Sub ? full - glyph.height : 0;
        }
        glyphIndex_.add(page_.glyphs, glyph);
        lowest_ = std::max(lowest_, glyph.y);
        x_ += width + extraSpace();
    }

    // Tab stops are columns of the current pitch (double width aside) from the left margin, so
    // they move with the pitch.
    void horizontalTab() {
        const std::int32_t width = columnWidth();
        const int column = (x_ - leftMargin_) / width;
        int next = (column / 8 + 1) * 8;
        if (tabs_) {
            const auto found = std::upper_bound(tabs_->begin(), tabs_->end(), column);
            if (found == tabs_->end()) {
                return;
            }
            next = *found;
        }
        if (leftMargin_ + next * width < rightMargin_) {
            x_ = leftMargin_ + next * width;
        }
    }

    void verticalTab() {
        justifyLine();
        if (verticalTabs_.empty()) {
            lineFeed(lineSpacing_);
            return;
        }
        const auto found = std::upper_bound(verticalTabs_.begin(), verticalTabs_.end(), y_);
        if (found == verticalTabs_.end() || *found >= bottom()) {
            newPage();
            return;
        }
        x_ = leftMargin_;
        doubleWidthLine_ = false;
        y_ = *found;
        startLineBuffer();
    }

    void lineFeed(std::int32_t distance) {
        x_ = leftMargin_;
        doubleWidthLine_ = false;
        moveDown(distance);
    }

    // Moving below the bottom of the printable part of the page goes to the next page's top.
    void moveDown(std::int32_t distance) {
        justifyLine();
        y_ += distance;
        if (y_ >= bottom()) {
            newPage();
        }
        startLineBuffer();
    }

    // ESC ( V and ESC ( v: a move outside the margins is ignored.
    void moveToLine(std::int32_t y) {
        if (y >= topMargin_ && y < bottom()) {
            justifyLine();
            y_ = y;
            startLineBuffer();
        }
    }

    std::int32_t bottom() const {
        if (paper_.continuous) {
            return bottomMargin_.value_or(formLength_ - skipPerforation_);
        }
        return std::min(bottomMargin_.value_or(formLength_), paper_.formLength - LineHeight);
    }

    void newPage() {
        justifyLine();
        emitPage();
        x_ = leftMargin_;
        y_ = topMargin_;
        doubleWidthLine_ = false;
        startLineBuffer();
    }

    void emitPage() {
        page_.width = paper_.width;
        page_.height = std::max(paper_.continuous ? formLength_ : paper_.formLength, lowest_ + 1);
        page_.printLeft = paper_.printLeft;
        sink_(page_);
        ++pagesDone_;
        ++page_.number;
        page_.glyphs.clear();
        page_.dots.clear();
        glyphIndex_.clear();
        dotIndex_.clear();
        lineBufferStart_ = 0;
        lineStart_ = 0;
        lowest_ = 0;
    }

    // ESC ( commands; their data may be cut short.
    void extendedCommand(unsigned char letter, std::span<const unsigned char> d) override {
        switch (letter) {
        case 'U':
            setUnit(d);
            return;
        case 'C':
            if (d.size() >= 2) {
                setFormLength(inUnits(word(d[0], d[1])));
            }
            return;
        case 'c':
            if (d.size() >= 4) {
                setPageFormat(inUnits(word(d[0], d[1])), inUnits(word(d[2], d[3])));
            }
            return;
        case 'V':
            if (d.size() >= 2) {
                moveToLine(topMargin_ + inUnits(word(d[0], d[1])));
            }
            return;
        case 'v':
            if (d.size() >= 2) {
                moveToLine(y_ + inUnits(static_cast<std::int16_t>(word(d[0], d[1]))));
            }
            return;
        case 't':
            if (d.size() >= 3) {
                assignTable(d[0], d[1], d[2]);
            }
            return;
        case '-': // m, the line (1 under, 2 through, 3 over), its style (0: none)
            if (d.size() >= 3 && d[1] >= 1 && d[1] <= 3) {
                (d[1] == 1 ? underline_ : d[1] == 2 ? strikeThrough_ : overscore_) = d[2] != 0;
            }
            return;
        default:
            return;
        }
    }

    // ESC ( U: m/3600 inch, or (five bytes) page, vertical and horizontal units over a base of
    // mL + 256 mH per inch; the vertical one is what moves the paper.
    void setUnit(std::span<const unsigned char> d) {
        if (d.size() >= 5) {
            const int base = word(d[3], d[4]);
            if (d[1] > 0 && base > 0) {
                unit_ = d[1];
                unitBase_ = base;
            }
        } else if (d.size() >= 1 && d[0] > 0) {
            unit_ = d[0];
            unitBase_ = 3600;
        }
    }

    // A value in the unit chosen by ESC ( U.
    std::int32_t inUnits(std::int32_t value) const {
        return static_cast<std::int32_t>(std::int64_t{value} * unit_ * UnitsPerInch / unitBase_);
    }

    // --- ESC commands ----------------------------------------------------------------------

    void command(unsigned char command, std::span<const unsigned char> p) override {
        switch (command) {
        case '@':
            reset();
            return;
        case '!':
            masterSelect(p[0]);
            return;
        case 'R':
            if (applyInternationalSet(chart_, p[0])) {
                internationalSet_ = p[0];
            }
            return;
        case 0x0E:
            doubleWidthLine_ = true;
            return;
        case 0x0F:
            condensed_ = true;
            return;
        case 'W':
            doubleWidth_ = (p[0] & 1) != 0;
            doubleWidthLine_ = doubleWidthLine_ && doubleWidth_;
            return;
        case 'w':
            doubleHeight_ = (p[0] & 1) != 0;
            return;
        case 'P':
            setPitch(10);
            return;
        case 'M':
            setPitch(12);
            return;
        case 'g':
            setPitch(15);
            return;
        case 'c':
            if (const int units = word(p[0], p[1]); units > 0 && units <= 1080) {
                hmi_ = units * ThreeSixtieth;
            }
            return;
        case ' ':
            extraSpace_ = p[0] * OneEightieth;
            return;
        case 'E':
        case 'F':
            bold_ = command == 'E';
            return;
        case 'G':
        case 'H':
            doubleStrike_ = command == 'G';
            return;
        case '4':
        case '5':
            italic_ = command == '4';
            return;
        case '-':
            underline_ = (p[0] & 3) != 0;
            return;
        case 'S':
            script_ = (p[0] & 1) != 0 ? Script::Sub : Script::Super;
            return;
        case 'T':
            script_ = Script::None;
            return;
        case '0':
            lineSpacing_ = UnitsPerInch / 8;
            return;
        case '1':
            lineSpacing_ = UnitsPerInch * 7 / 72;
            return;
        case '2':
            lineSpacing_ = LineHeight;
            return;
        case '3':
            lineSpacing_ = p[0] * OneEightieth;
            return;
        case '+':
            lineSpacing_ = p[0] * ThreeSixtieth;
            return;
        case 'A':
            lineSpacing_ = p[0] * Sixtieth;
            return;
        case 'J':
            moveDown(p[0] * OneEightieth);
            return;
        case 'j':
            justifyLine();
            y_ = std::max(topMargin_, y_ - p[0] * OneEightieth);
            startLineBuffer();
            return;
        case 't':
            selectTableSlot(p[0]);
            return;
        case '6':
        case '7':
            upperControlsPrintable_ = command == '6';
            return;
        case 'C':
            setFormLength(p[0] != 0 ? p[0] * lineSpacing_ : p[1] * UnitsPerInch);
            return;
        case 'N':
            if (p[0] > 0 && p[0] * lineSpacing_ < formLength_) {
                skipPerforation_ = p[0] * lineSpacing_;
            }
            return;
        case 'O':
            skipPerforation_ = 0;
            return;
        case 'l':
            setMargins(paper_.printLeft + p[0] * columnWidth(), rightMargin_);
            return;
        case 'Q':
            setMargins(leftMargin_, paper_.printLeft + p[0] * columnWidth());
            return;
        case '$':
            moveTo(leftMargin_ + word(p[0], p[1]) * Sixtieth);
            return;
        case '\\':
            moveTo(x_ + static_cast<std::int16_t>(word(p[0], p[1])) * OneEightieth);
            return;
        case 'D':
            setTabs(p);
            return;
        case 'p':
            proportional_ = (p[0] & 1) != 0 && proportionalWidths_;
            return;
        case 'a':
            if (const int n = p[0] >= '0' ? p[0] - '0' : p[0]; n <= 3) {
                justification_ = static_cast<Justification>(n);
            }
            return;
        case 'e':
            setTabIncrement((p[0] & 1) != 0, p[1]);
            return;
        case 'f':
            skipColumnsOrLines((p[0] & 1) != 0, p[1]);
            return;
        case 'B':
            setVerticalTabs(p);
            return;
        default:
            return;
        }
    }

    // ESC a: the line's text is laid out between the margins when the line ends. Full
    // justification widens the blanks between words, and only in a line longer than three
    // quarters of the margins' width (a shorter one is the end of a paragraph).
    void justifyLine() {
        const std::size_t first = lineStart_;
        lineStart_ = page_.glyphs.size();
        if (justification_ == Justification::Left || first >= page_.glyphs.size()) {
            return;
        }
        line_.assign(page_.glyphs.begin() + static_cast<std::ptrdiff_t>(first), page_.glyphs.end());
        std::int32_t end = leftMargin_; // of the text, trailing blanks left out
        std::size_t inked = 0;          // glyphs up to the last that is not a blank
        for (std::size_t i = 0; i < line_.size(); ++i) {
            if (line_[i].code != U' ') {
                end = std::max(end, line_[i].x + line_[i].width);
                inked = i + 1;
            }
        }
        const std::int32_t room = rightMargin_ - end;
        if (inked == 0 || room <= 0) {
            return;
        }
        // Trailing blanks are not text: moved with it, they would run off the paper. The head may
        // have gone back along the line, so they are known by where they stand, not by their order.
        std::erase_if(line_, [end](const Glyph& glyph) { return glyph.code == U' ' && glyph.x >= end; });
        inked = static_cast<std::size_t>(line_.rend() -
                                         std::find_if(line_.rbegin(), line_.rend(),
                                                      [](const Glyph& glyph) { return glyph.code != U' '; }));
        if (justification_ == Justification::Full) {
            if ((end - leftMargin_) * 4 <= (rightMargin_ - leftMargin_) * 3 || !spreadBlanks(inked, room)) {
                return;
            }
        } else {
            const std::int32_t shift = justification_ == Justification::Centre ? room / 2 : room;
            for (Glyph& glyph : line_) {
                glyph.x += shift;
            }
        }
        glyphIndex_.truncate(page_.glyphs, first);
        for (const Glyph& glyph : line_) {
            glyphIndex_.add(page_.glyphs, glyph);
        }
        lineStart_ = page_.glyphs.size();
    }

    // Shares room among the blanks between the first and the last of the first `inked` glyphs of
    // line_; false when there are none.
    bool spreadBlanks(std::size_t inked, std::int32_t room) {
        std::size_t start = 0;
        while (start < inked && line_[start].code == U' ') {
            ++start;
        }
        const auto blanks =
            static_cast<std::int32_t>(std::count_if(line_.begin() + static_cast<std::ptrdiff_t>(start),
                                                    line_.begin() + static_cast<std::ptrdiff_t>(inked),
                                                    [](const Glyph& glyph) { return glyph.code == U' '; }));
        if (blanks == 0) {
            return false;
        }
        std::int32_t seen = 0;
        std::int32_t shift = 0;
        for (std::size_t i = start; i < line_.size(); ++i) {
            line_[i].x += shift;
            if (i < inked && line_[i].code == U' ') {
                ++seen;
                const std::int32_t next = room * seen / blanks;
                line_[i].width += next - shift;
                shift = next;
            }
        }
        return true;
    }

    void masterSelect(unsigned char n) {
        pitch_ = (n & 0x01) != 0 ? 12 : 10;
        hmi_.reset();
        condensed_ = (n & 0x04) != 0;
        bold_ = (n & 0x08) != 0;
        doubleStrike_ = (n & 0x10) != 0;
        doubleWidth_ = (n & 0x20) != 0;
        doubleWidthLine_ = false;
        italic_ = (n & 0x40) != 0;
        underline_ = (n & 0x80) != 0;
    }

    void setPitch(int pitch) {
        pitch_ = pitch;
        hmi_.reset();
    }

    void setFormLength(std::int32_t length) {
        if (length <= 0) {
            return;
        }
        formLength_ = std::min(length, MaximumFormLength);
        skipPerforation_ = 0;
        bottomMargin_.reset();
        if (y_ >= bottom()) {
            newPage();
        }
    }

    // ESC ( c: margins from the top of the form; the bottom one must be on the form.
    void setPageFormat(std::int32_t top, std::int32_t bottom) {
        if (top >= bottom || bottom > formLength_) {
            return;
        }
        topMargin_ = top;
        bottomMargin_ = bottom;
        if (y_ < topMargin_) {
            y_ = topMargin_;
        } else if (y_ >= bottom) {
            newPage();
        }
    }

    void setMargins(std::int32_t left, std::int32_t right) {
        const std::int32_t reach = paper_.printLeft + paper_.printWidth;
        if (left < paper_.printLeft || right > reach || right - left < columnWidth()) {
            return;
        }
        leftMargin_ = left;
        rightMargin_ = right;
        x_ = std::clamp(x_, leftMargin_, rightMargin_);
    }

    void moveTo(std::int32_t x) {
        if (x >= leftMargin_ && x < rightMargin_) {
            x_ = x;
        }
    }

    // Rising columns; a NUL or a column out of order ends them.
    void setTabs(std::span<const unsigned char> columns) {
        std::vector<int> tabs;
        for (const unsigned char column : columns) {
            if (column == 0 || (!tabs.empty() && column <= tabs.back())) {
                break;
            }
            tabs.push_back(column);
        }
        tabs_ = std::move(tabs);
    }

    // ESC e: a stop every n columns (32 at most) or every n lines (16 at most).
    void setTabIncrement(bool vertical, unsigned char n) {
        if (n == 0) {
            return;
        }
        if (vertical) {
            verticalTabs_.clear();
            for (int line = n; verticalTabs_.size() < 16 && line * lineSpacing_ < formLength_; line += n) {
                verticalTabs_.push_back(line * lineSpacing_);
            }
        } else {
            std::vector<int> tabs;
            for (int column = n; tabs.size() < 32 && column <= 255; column += n) {
                tabs.push_back(column);
            }
            tabs_ = std::move(tabs);
        }
    }

    // ESC f: n spaces up to the right margin, or n lines fed as one move; neither can turn
    // more than one page.
    void skipColumnsOrLines(bool vertical, unsigned char n) {
        if (vertical) {
            lineFeed(n * lineSpacing_);
            return;
        }
        for (int i = 0; i < n && x_ + advance() <= rightMargin_; ++i) {
            print(chart_[' ']);
        }
    }

    // Lines in the current spacing from the top of the form.
    void setVerticalTabs(std::span<const unsigned char> lines) {
        verticalTabs_.clear();
        for (const unsigned char line : lines) {
            const std::int32_t y = line * lineSpacing_;
            if (line == 0 || (!verticalTabs_.empty() && y <= verticalTabs_.back())) {
                break;
            }
            verticalTabs_.push_back(y);
        }
    }

    // ESC t and ESC ( t take a slot as 0-3 or as the digits '0'-'3'.
    static std::optional<std::size_t> tableSlot(unsigned char n) {
        const unsigned char slot = n >= '0' ? n - '0' : n;
        return slot < 4 ? std::optional<std::size_t>(slot) : std::nullopt;
    }

    void selectTableSlot(unsigned char n) {
        if (const auto slot = tableSlot(n)) {
            slot_ = *slot;
            useSlotTable();
        }
    }

    // ESC ( t: the tables by their ids in the printer's table list; others are not loaded.
    void assignTable(unsigned char n, unsigned char id, unsigned char variant) {
        const auto slot = tableSlot(n);
        if (!slot || variant != 0) {
            return;
        }
        std::optional<CharacterTable> table;
        switch (id) {
        case 0:
            break; // italic
        case 1:
            table = CharacterTable::Pc437;
            break;
        case 3:
            table = CharacterTable::Pc850;
            break;
        case 10:
            table = CharacterTable::Pc852;
            break;
        case 14:
            table = CharacterTable::Pc866;
            break;
        default:
            return;
        }
        slots_[*slot] = table;
        if (*slot == slot_) {
            useSlotTable();
        }
    }

    // The italic table repeats the lower half of the table in use before it.
    void useSlotTable() {
        italicTable_ = !slots_[slot_];
        if (!italicTable_) {
            chart_ = codeChart(*slots_[slot_]);
            applyInternationalSet(chart_, internationalSet_);
        }
    }

    void reset() {
        // Slot 1 holds the table the printer was set up with; slot 2 (downloaded characters
        // here) and slot 3 start with it too.
        slots_ = {std::nullopt, table_, table_, table_};
        slot_ = 1;
        internationalSet_ = 0;
        useSlotTable();
        pitch_ = 10;
        hmi_.reset();
        extraSpace_ = 0;
        condensed_ = doubleWidth_ = doubleWidthLine_ = doubleHeight_ = false;
        bold_ = doubleStrike_ = italic_ = underline_ = strikeThrough_ = overscore_ = false;
        script_ = Script::None;
        lineSpacing_ = LineHeight;
        formLength_ = paper_.formLength;
        skipPerforation_ = 0;
        topMargin_ = 0;
        bottomMargin_.reset();
        unit_ = 10;
        unitBase_ = 3600;
        upperControlsPrintable_ = false;
        leftMargin_ = paper_.printLeft;
        rightMargin_ = paper_.printLeft + paper_.printWidth;
        tabs_.reset();
        verticalTabs_.clear();
        justification_ = Justification::Left;
        proportional_ = false;
    }

    // --- Bit images ------------------------------------------------------------------------

    void imageStart(const ImageMode& mode) override { image_ = mode; }

    // The top pin is the most significant bit of the column's first byte; a pin strikes the
    // middle of its column and its row. Dots past the right margin or the page's end are not
    // printed.
    void imageColumn(std::span<const unsigned char> column) override {
        if (!image_.drawn) {
            return;
        }
        if (x_ < rightMargin_) {
            for (int dot = 0; dot < image_.dotsPerColumn; ++dot) {
                if ((column[dot / 8] >> (7 - dot % 8) & 1) != 0) {
                    strike(x_ + image_.step / 2, y_ + dot * image_.dotPitch + image_.dotPitch / 2,
                           image_.dotSize);
                }
            }
        }
        x_ = std::min(x_ + image_.step, rightMargin_);
    }

    void rasterStart(const RasterBand& band) override {
        raster_ = band;
        rasterDone_ = 0;
    }

    // Rows from the print position down; the print position then moves past the band's right end.
    void rasterData(unsigned char byte, std::uint32_t count) override {
        const std::uint32_t rowBytes = raster_.bytesPerRow();
        for (std::uint32_t i = 0; i < count && raster_.drawn && byte != 0; ++i) {
            const std::uint32_t row = (rasterDone_ + i) / rowBytes;
            const std::uint32_t first = (rasterDone_ + i) % rowBytes * 8;
            for (std::uint32_t dot = first; dot < first + 8 && dot < raster_.dotsPerRow; ++dot) {
                const std::int64_t x = x_ + std::int64_t{dot} * raster_.step;
                if ((byte >> (7 - dot % 8) & 1) != 0 && x < rightMargin_) {
                    strike(static_cast<std::int32_t>(x) + raster_.step / 2,
                           y_ + static_cast<std::int32_t>(row) * raster_.rowPitch + raster_.rowPitch / 2,
                           raster_.dotSize);
                }
            }
        }
        rasterDone_ += count;
        if (raster_.drawn && rasterDone_ == rowBytes * raster_.rows) {
            x_ = static_cast<std::int32_t>(
                std::min<std::int64_t>(x_ + std::int64_t{raster_.dotsPerRow} * raster_.step, rightMargin_));
        }
    }

    void strike(std::int32_t x, std::int32_t y, std::int32_t size) {
        if (y < pageEnd()) {
            dotIndex_.add(page_.dots, {x, y, size});
            lowest_ = std::max(lowest_, y);
        }
    }

    std::int32_t pageEnd() const { return paper_.continuous ? formLength_ : paper_.formLength; }

    enum class Script { None, Super, Sub };
    enum class Justification { Left, Centre, Right, Full };

    const PaperSettings paper_;
    const CharacterTable table_;
    const ProportionalWidths proportionalWidths_;
    PageSink sink_;
    Page page_;
    OverstrikeIndex<Glyph> glyphIndex_;
    OverstrikeIndex<Dot> dotIndex_;
    int pagesDone_ = 0;
    std::int32_t lowest_ = 0; // lowest y printed on the page

    EscpParser parser_{*this};
    ImageMode image_;
    RasterBand raster_;
    std::uint32_t rasterDone_ = 0; // bytes of the band so far

    CodeChart chart_{};
    std::array<std::optional<CharacterTable>, 4> slots_; // ESC t's tables; nothing: italic
    std::size_t slot_ = 1;
    int internationalSet_ = 0;
    int pitch_ = 10;
    std::optional<std::int32_t> hmi_;
    std::int32_t extraSpace_ = 0;
    bool condensed_ = false;
    bool doubleWidth_ = false;
    bool doubleWidthLine_ = false;
    bool doubleHeight_ = false;
    bool bold_ = false;
    bool doubleStrike_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool strikeThrough_ = false;
    bool overscore_ = false;
    Script script_ = Script::None;
    std::int32_t lineSpacing_ = LineHeight;
    std::int32_t formLength_ = 0;
    std::int32_t skipPerforation_ = 0;
    std::int32_t topMargin_ = 0;
    std::optional<std::int32_t> bottomMargin_; // set by ESC ( c
    int unit_ = 10;                            // of ESC ( commands, in 1/unitBase_ inch
    int unitBase_ = 3600;
    bool italicTable_ = false;
    bool upperControlsPrintable_ = false;
    Justification justification_ = Justification::Left;
    bool proportional_ = false;
    std::size_t lineStart_ = 0;       // the first glyph of the line, for ESC a
    std::vector<Glyph> line_;         // the line being justified
    std::size_t lineBufferStart_ = 0; // the first glyph CAN would drop
    std::int32_t lineBufferX_ = 0;
    std::int32_t leftMargin_ = 0;
    std::int32_t rightMargin_ = 0;
    std::optional<std::vector<int>> tabs_; // columns; nothing: every 8 columns
    std::vector<std::int32_t> verticalTabs_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

EscpInterpreter::EscpInterpreter(const InterpreterOptions& options, PageSink sink)
    : printer_(std::make_unique<Printer>(options, std::move(sink))) {}

EscpInterpreter::~EscpInterpreter() = default;

void EscpInterpreter::feed(std::string_view bytes) {
    printer_->feed(bytes);
}

void EscpInterpreter::finish() {
    printer_->finish();
}

int EscpInterpreter::pagesDone() const {
    return printer_->pagesDone();
}

} // namespace korvane::preview
