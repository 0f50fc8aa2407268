/*
 * Opens font files and works out which faces can draw a given family, style or character. Chain
 * and FallbackFor answer from caches; on a miss they find files through fontconfig or the listed
 * paths and hand them to Open. Open keeps one FontFace per file and index in faces_, which owns
 * them, so the raw pointers in the caches hold until the set is destroyed. The constructor builds
 * the default chain at once, because that is what settles error_ and with it ok().
 */
#include "platform/ui/FontSet.h"

#include "platform/core/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <strings.h>

namespace ash {

// FreeType answers glyph index 0 for a character the face does not map, so any other index means
// it has a glyph.
bool FontFace::Covers(char32_t c) const {
    return FT_Get_Char_Index(ft, c) != 0;
}

namespace {
// Font sets sharing fontconfig's one configuration; the last to go frees it.
int g_fontconfigUsers = 0;
}  // namespace

FontSet::FontSet(FontSources sources) : sources_(std::move(sources)) {
    if (FT_Init_FreeType(&ft_)) {
        ft_ = nullptr;
        error_ = "FreeType did not start";
    } else {
        fcReady_ = sources_.fontconfig && FcInit();
        if (fcReady_) ++g_fontconfigUsers;
        if (Chain("default", false, false).empty())
            error_ = "no usable font found (install fonts-noto-core or fonts-dejavu-core)";
    }
    if (!error_.empty()) Log::Error("text: {}; text is measured with estimated widths and not drawn", error_);
}

FontSet::~FontSet() {
    for (auto& f : faces_) {
        hb_font_destroy(f->hb);
        FT_Done_Face(f->ft);
    }
    if (ft_) FT_Done_FreeType(ft_);
    if (fcReady_ && --g_fontconfigUsers == 0) FcFini();
}

FontFace* FontSet::Open(const std::string& path, int index, bool bold, bool italic) {
    for (auto& f : faces_)
        if (f->path == path && f->index == index) return f.get();
    if (!ft_) return nullptr;
    FT_Face face;
    if (FT_New_Face(ft_, path.c_str(), index, &face)) return nullptr;
    // Bitmap-only faces have no outlines to scale. No FontFace owns the handle yet, so it is
    // closed by hand.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto f = std::make_unique<FontFace>();
    f->ft = face;
    f->path = path;
    f->index = index;
    f->bold = bold || (face->style_flags & FT_STYLE_FLAG_BOLD);
    f->italic = italic || (face->style_flags & FT_STYLE_FLAG_ITALIC);
    // HarfBuzz reads the tables through FreeType but measures with its own OpenType functions at the
    // em size, so shaping never depends on the pixel size the atlas last set on the face.
    hb_face_t* hbFace = hb_ft_face_create_referenced(face);
    // The font takes its own reference to hbFace, so the local one is dropped on the next line. A
    // new HarfBuzz font is scaled to its units per em, which leaves the metrics below in font
    // units.
    f->hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    f->unitsPerEm = static_cast<float>(hb_face_get_upem(hb_font_get_face(f->hb)));
    hb_font_extents_t ext{};
    if (hb_font_get_h_extents(f->hb, &ext)) {
        f->ascender = static_cast<float>(ext.ascender);
        f->descender = static_cast<float>(ext.descender);
    }
    // Extents left at 0 and 0 give no line height, so FreeType's figures, also in font units, step
    // in.
    if (f->ascender - f->descender <= 0) {
        f->ascender = face->ascender;
        f->descender = face->descender;
    }
    faces_.push_back(std::move(f));
    return faces_.back().get();
}

FontFace* FontSet::FindFamily(const std::string& family, bool bold, bool italic) {
    if (!fcReady_) return nullptr;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, pat, &r);
    FcPatternDestroy(pat);
    if (!m) return nullptr;
    FontFace* out = nullptr;
    FcChar8 *file = nullptr, *fam = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    // fontconfig always answers with something; only the family asked for counts.
    bool sameFamily = false;
    // One font can carry several family names, such as translated ones, so each is compared,
    // ignoring case.
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(fam), family.c_str()) == 0) sameFamily = true;
    // The file string belongs to m, so Open has to run before m is destroyed.
    if (sameFamily && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(m, FC_INDEX, 0, &index);
        FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(m, FC_SLANT, 0, &slant);
        // A semibold match of weight 180 stays below FC_WEIGHT_BOLD, 200, and counts as bold only
        // if the file's own flags say so.
        out = Open(reinterpret_cast<const char*>(file), index, weight >= FC_WEIGHT_BOLD,
                   slant != FC_SLANT_ROMAN);
    }
    FcPatternDestroy(m);
    return out;
}

// The key joins family and style, so the default in bold italic is "default|bi". Map entries do
// not move and none are erased, so returned references stay valid as other chains are added.
const std::vector<FontFace*>& FontSet::Chain(const std::string& family, bool bold, bool italic) {
    std::string key = family + "|" + (bold ? "b" : "") + (italic ? "i" : "");
    auto it = chains_.find(key);
    if (it != chains_.end()) return it->second;
    std::vector<FontFace*> chain;
    auto add = [&](FontFace* f) {
        if (f && std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
    };
    if (family != "default" && !family.empty()) {
        add(FindFamily(family, bold, italic));
        if (chain.empty() && reported_.insert(family).second)
            Log::Warn("text: font family '{}' is not installed; using the default fonts", family);
    }
    // Latin, Cyrillic and Greek; Arabic; Korean, Japanese and Chinese.
    for (const char* name :
         {"Noto Sans", "DejaVu Sans", "Noto Sans Arabic", "Noto Naskh Arabic", "Noto Sans CJK KR"})
        add(FindFamily(name, bold, italic));
    // Listed files only top the chain up to three faces: two found by fontconfig leave room for
    // one more.
    for (const std::string& path : sources_.files)
        if (chain.size() < 3) add(Open(path, 0, false, false));
    return chains_.emplace(key, std::move(chain)).first->second;
}

// Misses are cached as null too, so each character is searched and warned about once. Without
// fontconfig only faces already open are looked at.
FontFace* FontSet::FallbackFor(char32_t c) {
    auto it = fallback_.find(c);
    if (it != fallback_.end()) return it->second;
    FontFace* found = nullptr;
    if (fcReady_) {
        FcPattern* pat = FcPatternCreate();
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, c);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult r;
        FcPattern* m = FcFontMatch(nullptr, pat, &r);
        FcChar8* file = nullptr;
        int index = 0;
        if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            FontFace* f = Open(reinterpret_cast<const char*>(file), index, false, false);
            // fontconfig returns its closest match even when that lacks the character, so the face
            // itself is asked.
            if (f && f->Covers(c)) found = f;
        }
        if (m) FcPatternDestroy(m);
        FcCharSetDestroy(cs);
        FcPatternDestroy(pat);
    } else {
        for (auto& f : faces_)
            if (f->Covers(c)) {
                found = f.get();
                break;
            }
    }
    // Without any font at all everything is missing, and that was said already.
    if (!found && ok()) Log::Warn("text: no installed font draws U+{:04X}", static_cast<uint32_t>(c));
    fallback_.emplace(c, found);
    return found;
}

std::vector<std::string> FontSet::files() const {
    std::vector<std::string> v;
    for (auto& f : faces_) v.push_back(f->path);
    return v;
}

}  // namespace ash
