#include "page_font.h"

#include "font_files.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace korvane::preview {
namespace {

constexpr std::uint32_t NotLookedUp = 0;
constexpr std::uint32_t LookedUpBit = 0x80000000u;
constexpr std::uint32_t PastLettersBit = 0x40000000u;

} // namespace

// cairo may keep a face after its font is gone (in its caches, or in a surface not yet finished),
// so the FreeType library lives until its last face has been released.
struct PageFont::Library {
    FT_Library handle = nullptr;
    int users = 1;

    void release() {
        if (--users == 0) {
            FT_Done_FreeType(handle);
            delete this;
        }
    }
};

PageFont::PageFont(const std::string& regularFile, const std::string& boldFile) : library_(new Library) {
    // A static cairo on Windows sets up its locks when the first pattern or surface is made, but
    // cairo-ft takes one of them before that: a pattern made first sets them up.
    cairo_pattern_destroy(cairo_pattern_create_rgba(0, 0, 0, 0));
    if (FT_Init_FreeType(&library_->handle) != 0) {
        delete library_;
        throw FontError("cannot start FreeType");
    }
    try {
        load(faces_[Regular], regularFile);
        load(faces_[Bold], boldFile);
    } catch (...) {
        for (Face& face : faces_) {
            face.face.reset();
        }
        library_->release();
        throw;
    }
    const auto regular = static_cast<FT_Face>(faces_[Regular].freetypeFace);
    advancePerEm_ = static_cast<double>(regular->max_advance_width) / regular->units_per_EM;
    ascentPerEm_ = static_cast<double>(regular->ascender) / regular->units_per_EM;
    lettersPerEm_ = static_cast<double>(regular->ascender - regular->descender) / regular->units_per_EM;
}

PageFont::~PageFont() {
    for (Face& face : faces_) {
        face.face.reset();
    }
    library_->release();
}

void PageFont::load(Face& face, const std::string& file) {
    FT_Face freetypeFace = nullptr;
    if (FT_New_Face(library_->handle, file.c_str(), 0, &freetypeFace) != 0) {
        throw FontError("cannot load the font " + file + " (" + fontFileAdvice() + ")");
    }
    face.face.reset(cairo_ft_font_face_create_for_ft_face(freetypeFace, 0));
    struct Owner {
        FT_Face face;
        Library* library;
    };
    ++library_->users;
    static const cairo_user_data_key_t key{};
    cairo_font_face_set_user_data(face.face.get(), &key, new Owner{freetypeFace, library_}, [](void* data) {
        const auto* owner = static_cast<Owner*>(data);
        FT_Done_Face(owner->face);
        owner->library->release();
        delete owner;
    });
    face.freetypeFace = freetypeFace;
}

std::uint32_t PageFont::lookUp(Weight weight, char32_t character) const {
    const Face& face = faces_[weight];
    const auto freetypeFace = static_cast<FT_Face>(face.freetypeFace);
    const auto find = [&] {
        const FT_UInt index = FT_Get_Char_Index(freetypeFace, character);
        std::uint32_t entry = LookedUpBit | index;
        if (FT_Load_Glyph(freetypeFace, index, FT_LOAD_NO_SCALE) == 0) {
            const FT_Glyph_Metrics& metrics = freetypeFace->glyph->metrics;
            if (metrics.horiBearingY > freetypeFace->ascender ||
                metrics.horiBearingY - metrics.height < freetypeFace->descender) {
                entry |= PastLettersBit;
            }
        }
        return entry;
    };
    if (character >= face.glyphs.size()) {
        return find();
    }
    std::uint32_t& cached = face.glyphs[character];
    if (cached == NotLookedUp) {
        cached = find();
    }
    return cached;
}

unsigned long PageFont::glyph(Weight weight, char32_t character) const {
    return lookUp(weight, character) & ~(LookedUpBit | PastLettersBit);
}

bool PageFont::reachesPastLetters(Weight weight, char32_t character) const {
    return (lookUp(weight, character) & PastLettersBit) != 0;
}

const PageFont& PageFont::standard() {
    static const PageFont font(regularFontFile(), boldFontFile());
    return font;
}

const PageFont& PageFont::proportional() {
    static const PageFont font(proportionalRegularFontFile(), proportionalBoldFontFile());
    return font;
}

double PageFont::advancePerEm(Weight weight, char32_t character) const {
    const auto face = static_cast<FT_Face>(faces_[weight].freetypeFace);
    if (FT_Load_Glyph(face, glyph(weight, character), FT_LOAD_NO_SCALE) != 0) {
        return advancePerEm_;
    }
    return static_cast<double>(face->glyph->metrics.horiAdvance) / face->units_per_EM;
}

} // namespace korvane::preview
