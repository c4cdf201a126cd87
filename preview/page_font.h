#pragma once

#include "cairo_handles.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvane::preview {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Faces to show glyphs in, by PageFont::Weight.
using FontFaces = std::array<cairo_font_face_t*, 2>;

// A face the pages are set in (regular and bold), loaded from its font files once: the monospaced
// one, or the proportional one of ESC p. Glyph lookups are cached per code point of the Basic Multilingual
// Plane, which holds every character of the printer's tables.
class PageFont {
public:
    enum Weight { Regular, Bold };

    // Throws FontError when a font file cannot be loaded.
    PageFont(const std::string& regularFile, const std::string& boldFile);
    ~PageFont();
    PageFont(const PageFont&) = delete;
    PageFont& operator=(const PageFont&) = delete;

    // The font files this build was configured with.
    static const PageFont& standard();
    static const PageFont& proportional();

    cairo_font_face_t* face(Weight weight) const { return faces_[weight].face.get(); }
    FontFaces faces() const { return {face(Regular), face(Bold)}; }
    // A glyph's advance as a fraction of the font's size: a cell that wide holds it exactly. The
    // widest glyph's, or a character's own.
    double advancePerEm() const { return advancePerEm_; }
    double advancePerEm(Weight weight, char32_t character) const;
    // How far the tallest glyph (accents on capitals included) reaches above the baseline, per em.
    double ascentPerEm() const { return ascentPerEm_; }
    // From the tallest glyph's top down to the deepest descender, per em: the font's letters, all
    // of them, fit a line this tall.
    double lettersPerEm() const { return lettersPerEm_; }
    // The glyph of a character; the face's missing-glyph box when it has none.
    unsigned long glyph(Weight weight, char32_t character) const;
    // Whether a character's glyph reaches above or below the letters, as box drawing and blocks do
    // to meet their neighbours.
    bool reachesPastLetters(Weight weight, char32_t character) const;

private:
    struct Library;
    struct Face {
        void* freetypeFace = nullptr;
        CairoFontFace face;
        mutable std::array<std::uint32_t, 0x10000> glyphs{}; // 0: not looked up yet
    };
    void load(Face& face, const std::string& file);
    // The character's glyph, with the bits that say it was looked up and whether it reaches past
    // the letters.
    std::uint32_t lookUp(Weight weight, char32_t character) const;

    Library* library_ = nullptr;
    std::array<Face, 2> faces_;
    double advancePerEm_ = 0.6;
    double ascentPerEm_ = 0.9;
    double lettersPerEm_ = 1.2;
};

} // namespace korvane::preview
