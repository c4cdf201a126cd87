#include "pdf_blank_pages.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <zlib.h>

namespace korvane::preview {
namespace {

[[noreturn]] void unexpected(const std::string& what) {
    throw std::runtime_error("cairo's PDF is not as expected: " + what);
}

// Whitespace-separated tokens of PDF text.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    std::string_view next() {
        while (at_ < text_.size() && isSpace(text_[at_])) {
            ++at_;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && !isSpace(text_[at_])) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    std::uint64_t number() {
        const std::string_view token = next();
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (error != std::errc{} || end != token.data() + token.size()) {
            unexpected("a number where '" + std::string(token) + "' stands");
        }
        return value;
    }

    // "n g R"
    std::uint64_t reference() {
        const std::uint64_t number = this->number();
        this->number();
        if (next() != "R") {
            unexpected("an object reference");
        }
        return number;
    }

private:
    static bool isSpace(char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The reference after a key of a dictionary's text ("/Root 83 0 R").
std::optional<std::uint64_t> referenceAt(std::string_view dictionary, std::string_view key) {
    for (std::size_t at = dictionary.find(key); at != std::string_view::npos;
         at = dictionary.find(key, at + 1)) {
        const std::size_t after = at + key.size();
        if (after < dictionary.size() && (dictionary[after] == ' ' || dictionary[after] == '\n')) {
            Tokens tokens(dictionary.substr(after));
            return tokens.reference();
        }
    }
    return std::nullopt;
}

struct CairoDocument {
    std::uint64_t xrefOffset = 0;
    std::uint64_t size = 0; // objects
    std::uint64_t root = 0;
    std::optional<std::uint64_t> info;
    std::uint64_t pageTree = 0;
    std::vector<std::uint64_t> pages; // the page tree's kids, in order
};

// The text of object `number` at `offset` of the file, when it lies in the tail.
std::string_view objectText(std::string_view tail, std::uint64_t tailStart, std::uint64_t offset,
                            std::uint64_t number) {
    if (offset < tailStart || offset - tailStart >= tail.size()) {
        unexpected("object " + std::to_string(number) + " outside what was written at the end");
    }
    std::string_view text = tail.substr(offset - tailStart);
    text = text.substr(0, text.find("endobj"));
    Tokens tokens(text);
    if (tokens.number() != number || tokens.number() != 0 || tokens.next() != "obj") {
        unexpected("object " + std::to_string(number) + " not at its offset");
    }
    return text;
}

CairoDocument readTail(std::string_view tail, std::uint64_t tailStart) {
    CairoDocument document;
    const std::size_t startxref = tail.rfind("startxref");
    if (startxref == std::string_view::npos) {
        unexpected("no startxref");
    }
    document.xrefOffset = Tokens(tail.substr(startxref + 9)).number();
    if (document.xrefOffset < tailStart || document.xrefOffset - tailStart >= tail.size()) {
        unexpected("a cross-reference table outside what was written at the end");
    }
    // The table: subsections of fixed entries "offset generation n|f", then the trailer.
    Tokens table(tail.substr(document.xrefOffset - tailStart));
    if (table.next() != "xref") {
        unexpected("no classic cross-reference table");
    }
    std::vector<std::uint64_t> offsets;
    for (std::string_view token = table.next(); token != "trailer"; token = table.next()) {
        std::uint64_t first = 0;
        if (std::from_chars(token.data(), token.data() + token.size(), first).ec != std::errc{}) {
            unexpected("a cross-reference subsection");
        }
        const std::uint64_t count = table.number();
        offsets.resize(std::max<std::size_t>(offsets.size(), first + count));
        for (std::uint64_t i = 0; i < count; ++i) {
            offsets[first + i] = table.number();
            table.number();
            table.next();
        }
    }
    const std::string_view trailer = tail.substr(tail.find("trailer", document.xrefOffset - tailStart));
    const std::size_t sizeAt = trailer.find("/Size");
    if (sizeAt == std::string_view::npos) {
        unexpected("no /Size in the trailer");
    }
    document.size = Tokens(trailer.substr(sizeAt + 5)).number();
    const auto root = referenceAt(trailer, "/Root");
    if (!root || *root >= offsets.size()) {
        unexpected("no /Root in the trailer");
    }
    document.root = *root;
    document.info = referenceAt(trailer, "/Info");

    const auto pageTree = referenceAt(objectText(tail, tailStart, offsets[*root], *root), "/Pages");
    if (!pageTree || *pageTree >= offsets.size()) {
        unexpected("no page tree in the catalogue");
    }
    document.pageTree = *pageTree;
    const std::string_view tree = objectText(tail, tailStart, offsets[*pageTree], *pageTree);
    const std::size_t kids = tree.find("/Kids");
    const std::size_t open = tree.find('[', kids);
    const std::size_t close = tree.find(']', open);
    if (kids == std::string_view::npos || open == std::string_view::npos || close == std::string_view::npos) {
        unexpected("no /Kids in the page tree");
    }
    Tokens references(tree.substr(open + 1, close - open - 1));
    for (std::string_view token = references.next(); !token.empty(); token = references.next()) {
        std::uint64_t kid = 0;
        std::from_chars(token.data(), token.data() + token.size(), kid);
        document.pages.push_back(kid);
        references.next();
        references.next();
    }
    return document;
}

std::string points(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string_view number(text, static_cast<std::size_t>(result.ptr - text));
    while (number.back() == '0') {
        number.remove_suffix(1);
    }
    if (number.back() == '.') {
        number.remove_suffix(1);
    }
    return std::string(number);
}

std::string deflate(std::string_view data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string compressed(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &length,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress the blank pages");
    }
    compressed.resize(length);
    return compressed;
}

std::string streamObject(std::uint64_t number, const std::string& dictionary, std::string_view data) {
    const std::string compressed = deflate(data);
    return std::to_string(number) + " 0 obj\n<< " + dictionary + " /Filter /FlateDecode /Length " +
           std::to_string(compressed.size()) + " >>\nstream\n" + compressed + "\nendstream\nendobj\n";
}

// An entry of the cross-reference stream: its type, then two big-endian fields of 8 and 4 bytes.
void appendEntry(std::string& entries, unsigned char type, std::uint64_t second, std::uint32_t third) {
    entries += static_cast<char>(type);
    for (int shift = 56; shift >= 0; shift -= 8) {
        entries += static_cast<char>(second >> shift & 0xFF);
    }
    for (int shift = 24; shift >= 0; shift -= 8) {
        entries += static_cast<char>(third >> shift & 0xFF);
    }
}

} // namespace

std::string blankPagesUpdate(std::string_view tail, std::uint64_t tailStart,
                             const std::vector<DocumentPage>& pages) {
    const CairoDocument document = readTail(tail, tailStart);
    std::size_t drawn = 0;
    for (const DocumentPage& page : pages) {
        drawn += page.drawn ? 1 : 0;
    }
    if (drawn != 0 && drawn != document.pages.size()) {
        unexpected(std::to_string(document.pages.size()) + " pages where " + std::to_string(drawn) +
                   " were drawn");
    }
    // New objects: the shared resources, the blank pages, the object stream, the cross-reference
    // stream. The page tree keeps its number, so that cairo's pages keep their parent.
    const std::uint64_t resources = document.size;
    const std::uint64_t firstBlank = resources + 1;
    const std::uint64_t blanks = pages.size() - drawn;
    const std::uint64_t objectStream = firstBlank + blanks;
    const std::uint64_t crossReference = objectStream + 1;

    std::string offsets; // "number offset" pairs of the object stream
    std::string bodies;
    const auto add = [&](std::uint64_t number, const std::string& body) {
        offsets += std::to_string(number) + ' ' + std::to_string(bodies.size()) + ' ';
        bodies += body;
        bodies += '\n';
    };
    std::string kids;
    std::uint64_t nextDrawn = 0;
    std::uint64_t nextBlank = firstBlank;
    for (const DocumentPage& page : pages) {
        kids += std::to_string(page.drawn ? document.pages[nextDrawn++] : nextBlank++) + " 0 R ";
    }
    add(document.pageTree,
        "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    add(resources, "<< >>");
    std::uint64_t blank = firstBlank;
    for (const DocumentPage& page : pages) {
        if (!page.drawn) {
            add(blank++, "<< /Type /Page /Parent " + std::to_string(document.pageTree) + " 0 R /Resources " +
                             std::to_string(resources) + " 0 R /MediaBox [ 0 0 " + points(page.width) + ' ' +
                             points(page.height) + " ] >>");
        }
    }
    const std::uint64_t start = tailStart + tail.size() + 1; // after a newline
    std::string update = "\n" + streamObject(objectStream,
                                             "/Type /ObjStm /N " + std::to_string(blanks + 2) + " /First " +
                                                 std::to_string(offsets.size()),
                                             offsets + bodies);
    const std::uint64_t crossReferenceOffset = start + update.size() - 1;

    std::string entries;
    appendEntry(entries, 2, objectStream, 0); // the page tree
    for (std::uint32_t index = 1; index <= blanks + 1; ++index) {
        appendEntry(entries, 2, objectStream, index);
    }
    appendEntry(entries, 1, start, 0);
    appendEntry(entries, 1, crossReferenceOffset, 0);
    std::string dictionary = "/Type /XRef /Size " + std::to_string(crossReference + 1) + " /Index [ " +
                             std::to_string(document.pageTree) + " 1 " + std::to_string(resources) + ' ' +
                             std::to_string(crossReference + 1 - resources) + " ] /W [ 1 8 4 ] /Root " +
                             std::to_string(document.root) + " 0 R /Prev " +
                             std::to_string(document.xrefOffset);
    if (document.info) {
        dictionary += " /Info " + std::to_string(*document.info) + " 0 R";
    }
    update += streamObject(crossReference, dictionary, entries);
    update += "startxref\n" + std::to_string(crossReferenceOffset) + "\n%%EOF\n";
    return update;
}

} // namespace korvane::preview
