#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::preview {

// A page of the document: one that cairo wrote (drawn), or a blank one of the given size in points.
struct DocumentPage {
    bool drawn = true;
    double width = 0;
    double height = 0;
};

// Blank pages cost a PDF next to nothing when they are left out of cairo's document and added
// afterwards as an incremental update: one compressed object stream holds every blank page (all
// sharing one empty resource dictionary, with no content) and the page tree in the document's
// order, and a compressed cross-reference stream points at them.
//
// tail is what cairo wrote while finishing the document, from offset tailStart of the file on: its
// page tree, catalogue, cross-reference table and trailer (cairo 1.16 writes a classic table).
// pages lists every page in order; cairo's drawn pages are its page tree's, in order (when none is
// drawn, cairo's one stand-in page is left out). Returns the bytes to append to the file. Throws
// std::runtime_error when the tail is not what cairo writes.
std::string blankPagesUpdate(std::string_view tail, std::uint64_t tailStart,
                             const std::vector<DocumentPage>& pages);

} // namespace korvane::preview
