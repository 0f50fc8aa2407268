#include "platform/sdl/TextSystem.h"

#include "platform/core/Log.h"

#include <epoxy/gl.h>
#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <strings.h>
#include <map>
#include <tuple>
#include <unordered_map>

namespace ash::sdl {

namespace {

constexpr int kAtlasSize = 2048;

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        if (c < 0x80)
            cp = c, len = 1;
        else if ((c >> 5) == 6)
            cp = c & 0x1F, len = 2;
        else if ((c >> 4) == 14)
            cp = c & 0x0F, len = 3;
        else if ((c >> 3) == 30)
            cp = c & 0x07, len = 4;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (i + len > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : cp);
        i += bad ? 1 : len;
    }
    return out;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}
// Chinese and Japanese lines may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Face {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    std::string path;
    int index = 0;
    bool bold = false, italic = false;
    int px = 0;
    void SetSize(int size) {
        if (size == px) return;
        FT_Set_Pixel_Sizes(ft, 0, size);
        hb_ft_font_changed(hb);
        px = size;
    }
    bool Covers(char32_t c) const { return FT_Get_Char_Index(ft, c) != 0; }
};

struct GlyphSlot {
    int x = 0, y = 0, w = 0, h = 0;
    int left = 0, top = 0;
};

struct ShapedGlyph {
    uint32_t index;
    uint32_t cluster;
    float advance, dx, dy;  // pixels
};

struct Item {
    size_t start, end;  // code points in the paragraph
    int style;          // run index
    Face* face;
    FriBidiLevel level;
    hb_script_t script;
    int px;
    bool fakeBold, fakeItalic;
    std::vector<ShapedGlyph> glyphs;
};

struct Piece {
    const Item* item;
    std::vector<const ShapedGlyph*> glyphs;
};

}  // namespace

struct TextSystem::Impl {
    FT_Library ft = nullptr;
    bool fcReady = false;
    std::string error;
    std::vector<std::unique_ptr<Face>> faces;
    std::map<std::string, std::vector<Face*>> chains;  // "font|style"
    std::unordered_map<char32_t, Face*> fallback;      // found by character coverage; null: none
    std::map<std::tuple<const Face*, uint32_t, int, bool, bool>, GlyphSlot> glyphs;
    std::vector<uint8_t> atlas = std::vector<uint8_t>(size_t(kAtlasSize) * kAtlasSize, 0);
    int shelfX = 1, shelfY = 1, shelfH = 0;
    uint64_t generation = 1;
    bool atlasDirty = true;
    GLuint texture = 0;

    Impl() {
        if (FT_Init_FreeType(&ft)) {
            error = "FreeType did not start";
            ft = nullptr;
            return;
        }
        fcReady = FcInit();
        if (Chain("default", false, false).empty())
            error = "no usable font found (install fonts-noto-core or fonts-dejavu-core)";
    }

    ~Impl() {
        for (auto& f : faces) {
            hb_font_destroy(f->hb);
            FT_Done_Face(f->ft);
        }
        if (ft) FT_Done_FreeType(ft);
        // The atlas texture belongs to the GL context, which the owner tears down after us.
    }

    Face* Open(const std::string& path, int index, bool bold, bool italic) {
        for (auto& f : faces)
            if (f->path == path && f->index == index) return f.get();
        FT_Face face;
        if (FT_New_Face(ft, path.c_str(), index, &face)) return nullptr;
        auto f = std::make_unique<Face>();
        f->ft = face;
        f->path = path;
        f->index = index;
        f->bold = bold || (face->style_flags & FT_STYLE_FLAG_BOLD);
        f->italic = italic || (face->style_flags & FT_STYLE_FLAG_ITALIC);
        FT_Set_Pixel_Sizes(face, 0, 16);
        f->hb = hb_ft_font_create_referenced(face);
        f->px = 16;
        faces.push_back(std::move(f));
        return faces.back().get();
    }

    // A font of `family` in the style, or null when fontconfig only offers a different family.
    Face* FindFamily(const std::string& family, bool bold, bool italic) {
        if (!fcReady) return nullptr;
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
        Face* out = nullptr;
        FcChar8 *file = nullptr, *fam = nullptr;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        bool sameFamily = false;
        for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(fam), family.c_str()) == 0) sameFamily = true;
        if (sameFamily && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(m, FC_SLANT, 0, &slant);
            out = Open(reinterpret_cast<const char*>(file), index, weight >= FC_WEIGHT_BOLD,
                       slant != FC_SLANT_ROMAN);
        }
        FcPatternDestroy(m);
        return out;
    }

    const std::vector<Face*>& Chain(const std::string& font, bool bold, bool italic) {
        std::string key = font + "|" + (bold ? "b" : "") + (italic ? "i" : "");
        auto it = chains.find(key);
        if (it != chains.end()) return it->second;
        std::vector<Face*> chain;
        auto add = [&](Face* f) {
            if (f && std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
        };
        if (font != "default" && !font.empty()) add(FindFamily(font, bold, italic));
        // Latin, Cyrillic and Greek; Arabic; Korean, Japanese and Chinese.
        for (const char* family :
             {"Noto Sans", "DejaVu Sans", "Noto Sans Arabic", "Noto Naskh Arabic", "Noto Sans CJK KR"})
            add(FindFamily(family, bold, italic));
        // Without fontconfig: the files the Debian packages install.
        for (const char* path : {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                                 "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"})
            if (chain.size() < 3) add(Open(path, 0, false, false));
        return chains.emplace(key, std::move(chain)).first->second;
    }

    // Any installed font that has the character.
    Face* FallbackFor(char32_t c) {
        auto it = fallback.find(c);
        if (it != fallback.end()) return it->second;
        Face* found = nullptr;
        if (fcReady) {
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
                Face* f = Open(reinterpret_cast<const char*>(file), index, false, false);
                if (f && f->Covers(c)) found = f;
            }
            if (m) FcPatternDestroy(m);
            FcCharSetDestroy(cs);
            FcPatternDestroy(pat);
        }
        fallback.emplace(c, found);
        return found;
    }

    void ResetAtlas() {
        std::fill(atlas.begin(), atlas.end(), 0);
        glyphs.clear();
        shelfX = shelfY = 1;
        shelfH = 0;
        ++generation;
        atlasDirty = true;
    }

    // The glyph's place in the atlas; false when the atlas is full (the caller restarts it).
    bool Glyph(Face* f, uint32_t index, int px, bool fakeBold, bool fakeItalic, GlyphSlot& out) {
        auto key = std::make_tuple(static_cast<const Face*>(f), index, px, fakeBold, fakeItalic);
        if (auto it = glyphs.find(key); it != glyphs.end()) {
            out = it->second;
            return true;
        }
        f->SetSize(px);
        GlyphSlot slot;
        if (FT_Load_Glyph(f->ft, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) {
            FT_GlyphSlot g = f->ft->glyph;
            if (g->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (fakeBold) FT_Outline_Embolden(&g->outline, px * 4);  // 26.6 units: px/16
                if (fakeItalic) {
                    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                    FT_Outline_Transform(&g->outline, &shear);
                }
            }
            if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = g->bitmap;
                slot.w = static_cast<int>(bm.width);
                slot.h = static_cast<int>(bm.rows);
                slot.left = g->bitmap_left;
                slot.top = g->bitmap_top;
                if (slot.w > 0 && slot.h > 0) {
                    if (shelfX + slot.w + 1 > kAtlasSize) {
                        shelfX = 1;
                        shelfY += shelfH + 1;
                        shelfH = 0;
                    }
                    if (shelfY + slot.h + 1 > kAtlasSize || slot.w + 2 > kAtlasSize) return false;
                    slot.x = shelfX;
                    slot.y = shelfY;
                    for (int row = 0; row < slot.h; ++row)
                        std::copy_n(bm.buffer + row * bm.pitch, slot.w,
                                    atlas.data() + size_t(slot.y + row) * kAtlasSize + slot.x);
                    shelfX += slot.w + 1;
                    shelfH = std::max(shelfH, slot.h);
                    atlasDirty = true;
                }
            }
        }
        glyphs.emplace(key, slot);
        out = slot;
        return true;
    }

    bool LayoutOnce(const std::vector<TextStyleRun>& runs, const TextLayoutParams& p, TextLayout& out);
};

bool TextSystem::Impl::LayoutOnce(const std::vector<TextStyleRun>& runs, const TextLayoutParams& p,
                                  TextLayout& out) {
    out = {};
    out.atlasGeneration = generation;
    const float scale = p.pixelScale > 0 ? p.pixelScale : 1;
    const float maxWidth = p.wrap && p.width > 0 ? p.width * scale : 1e30f;

    // The whole text as code points, each knowing its run.
    std::u32string text;
    std::vector<int> styleOf;
    for (size_t r = 0; r < runs.size(); ++r) {
        std::u32string s = DecodeUtf8(runs[r].text);
        text += s;
        styleOf.insert(styleOf.end(), s.size(), static_cast<int>(r));
    }

    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        float ascent = 0, descent = 0;
    };
    std::vector<Line> lines;
    std::vector<std::unique_ptr<std::vector<Item>>> keepItems;  // pieces point into these

    size_t paraStart = 0;
    while (paraStart <= text.size()) {
        size_t paraEnd = text.find(U'\n', paraStart);
        if (paraEnd == std::u32string::npos) paraEnd = text.size();
        std::u32string para = text.substr(paraStart, paraEnd - paraStart);
        std::vector<int> styles(styleOf.begin() + paraStart, styleOf.begin() + paraEnd);
        const size_t n = para.size();
        // An empty line is as tall as the text around it.
        int styleHere = runs.empty()      ? -1
                        : styleOf.empty() ? 0
                                          : styleOf[std::min(paraStart, styleOf.size() - 1)];
        int lineSize =
            std::max(1, static_cast<int>(std::lround((styleHere < 0 ? 14.f : runs[styleHere].size) * scale)));
        // Right-to-left embedding levels.
        std::vector<FriBidiLevel> levels(n, 0);
        if (n) {
            std::vector<FriBidiCharType> types(n);
            std::vector<FriBidiBracketType> brackets(n);
            const FriBidiChar* chars = reinterpret_cast<const FriBidiChar*>(para.data());
            fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
            fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
            FriBidiParType base = FRIBIDI_PAR_ON;
            if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                                     static_cast<FriBidiStrIndex>(n), &base, levels.data()))
                std::fill(levels.begin(), levels.end(), 0);
        }

        // Scripts, with neutral characters taking their neighbour's.
        std::vector<hb_script_t> scripts(n, HB_SCRIPT_COMMON);
        hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
        for (size_t i = 0; i < n; ++i) scripts[i] = hb_unicode_script(uf, para[i]);
        auto neutral = [](hb_script_t s) {
            return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
        };
        std::vector<bool> isNeutral(n);
        for (size_t i = 0; i < n; ++i) isNeutral[i] = neutral(scripts[i]);
        hb_script_t last = HB_SCRIPT_COMMON;
        for (size_t i = 0; i < n; ++i) {
            if (neutral(scripts[i]))
                scripts[i] = last;
            else
                last = scripts[i];
        }
        last = HB_SCRIPT_COMMON;
        for (size_t i = n; i-- > 0;) {
            if (scripts[i] == HB_SCRIPT_COMMON)
                scripts[i] = last;
            else
                last = scripts[i];
        }

        // Items: stretches of one run, font, direction and script.
        auto items = std::make_unique<std::vector<Item>>();
        Face* current = nullptr;
        for (size_t i = 0; i < n; ++i) {
            const TextStyleRun& run = runs[styles[i]];
            const auto& chain = Chain(p.font, run.bold, run.italic);
            if (chain.empty()) return true;
            char32_t c = para[i];
            Face* face = nullptr;
            // Spaces, digits, punctuation and marks stay in the font of the text around them.
            if (current && isNeutral[i] && !items->empty() && items->back().style == styles[i] &&
                current->Covers(c))
                face = current;
            if (!face)
                for (Face* f : chain)
                    if (f->Covers(c)) {
                        face = f;
                        break;
                    }
            if (!face && c >= 0x20) face = FallbackFor(c);
            if (!face) {
                if (c >= 0x20 && !IsSpace(c)) ++out.missing;
                face = chain.front();
            }
            current = face;
            int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
            if (!items->empty()) {
                Item& b = items->back();
                if (b.style == styles[i] && b.face == face && b.level == levels[i] &&
                    b.script == scripts[i]) {
                    b.end = i + 1;
                    continue;
                }
            }
            items->push_back(Item{i,
                                  i + 1,
                                  styles[i],
                                  face,
                                  levels[i],
                                  scripts[i],
                                  px,
                                  run.bold && !face->bold,
                                  run.italic && !face->italic,
                                  {}});
        }

        // Shape each item with the paragraph as context.
        std::vector<float> advance(n, 0);
        hb_buffer_t* buf = hb_buffer_create();
        for (Item& it : *items) {
            it.face->SetSize(it.px);
            hb_buffer_clear_contents(buf);
            hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(para.data()), static_cast<int>(n),
                                static_cast<unsigned>(it.start), static_cast<int>(it.end - it.start));
            hb_buffer_set_direction(buf, (it.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buf, it.script);
            hb_buffer_set_language(buf, hb_language_get_default());
            hb_shape(it.face->hb, buf, nullptr, 0);
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
            for (unsigned g = 0; g < count; ++g) {
                ShapedGlyph sg{info[g].codepoint, info[g].cluster, pos[g].x_advance / 64.f,
                               pos[g].x_offset / 64.f, pos[g].y_offset / 64.f};
                if (sg.index == 0 && !IsSpace(para[sg.cluster]) && para[sg.cluster] >= 0x20 &&
                    it.face->Covers(para[sg.cluster]))
                    ++out.missing;
                if (it.fakeBold) sg.advance += it.px / 16.f;
                it.glyphs.push_back(sg);
                if (sg.cluster < n) advance[sg.cluster] += sg.advance;
            }
        }
        hb_buffer_destroy(buf);
        if (!items->empty()) {
            lineSize = 0;
            for (const Item& it : *items) lineSize = std::max(lineSize, it.px);
        }

        // Greedy line breaking in logical order.
        std::vector<std::pair<size_t, size_t>> ranges;
        size_t ls = 0;
        while (ls < n || (n == 0 && ranges.empty())) {
            if (n == 0) {
                ranges.push_back({0, 0});
                break;
            }
            float w = 0;
            size_t lastBreak = ls, i = ls;
            for (; i < n; ++i) {
                if (i > ls && BreaksAnywhere(para[i])) lastBreak = i;
                if (!IsSpace(para[i]) && w + advance[i] > maxWidth && i > ls) break;
                w += advance[i];
                if (IsSpace(para[i]) || BreaksAnywhere(para[i])) lastBreak = i + 1;
            }
            size_t le = i;
            if (i < n && lastBreak > ls) le = lastBreak;
            ranges.push_back({ls, le});
            ls = le;
        }

        for (auto [a, b] : ranges) {
            size_t trimmed = b;
            while (trimmed > a && IsSpace(para[trimmed - 1])) --trimmed;
            Line line;
            for (const Item& it : *items) {
                if (it.end <= a || it.start >= trimmed) continue;
                Piece piece{&it, {}};
                for (const ShapedGlyph& g : it.glyphs)
                    if (g.cluster >= a && g.cluster < trimmed) {
                        piece.glyphs.push_back(&g);
                        line.width += g.advance;
                    }
                if (!piece.glyphs.empty()) line.pieces.push_back(std::move(piece));
            }
            // Visual order: reverse stretches from the highest level down to the lowest odd level.
            int maxLevel = 0, minOdd = 127;
            for (const Piece& pc : line.pieces) {
                maxLevel = std::max<int>(maxLevel, pc.item->level);
                if (pc.item->level & 1) minOdd = std::min<int>(minOdd, pc.item->level);
            }
            for (int lev = maxLevel; lev >= minOdd && lev > 0; --lev)
                for (size_t s = 0; s < line.pieces.size();) {
                    if (line.pieces[s].item->level < lev) {
                        ++s;
                        continue;
                    }
                    size_t e = s;
                    while (e < line.pieces.size() && line.pieces[e].item->level >= lev) ++e;
                    std::reverse(line.pieces.begin() + s, line.pieces.begin() + e);
                    s = e;
                }
            Face* primary = Chain(p.font, false, false).front();
            primary->SetSize(lineSize);
            line.ascent = primary->ft->size->metrics.ascender / 64.f;
            line.descent = primary->ft->size->metrics.descender / 64.f;
            lines.push_back(std::move(line));
        }
        keepItems.push_back(std::move(items));
        if (paraEnd >= text.size()) break;
        paraStart = paraEnd + 1;
    }

    // Place the lines in the box.
    float total = 0, widest = 0;
    for (const Line& l : lines) {
        total += (l.ascent - l.descent) * p.lineSpacing;
        widest = std::max(widest, l.width);
    }
    float boxW = p.width > 0 ? p.width * scale : widest;
    float boxH = p.height * scale;
    float y = 0;
    if (p.vAlign == 1)
        y = -(boxH - total) / 2;
    else if (p.vAlign == 2)
        y = -(boxH - total);
    const float inv = 1 / scale;
    for (const Line& l : lines) {
        float baseline = y - l.ascent;
        float x = p.hAlign == 1 ? (boxW - l.width) / 2 : p.hAlign == 2 ? boxW - l.width : 0;
        for (const Piece& pc : l.pieces) {
            const Item& it = *pc.item;
            const TextStyleRun& run = runs[it.style];
            for (const ShapedGlyph* g : pc.glyphs) {
                GlyphSlot slot;
                if (!Glyph(it.face, g->index, it.px, it.fakeBold, it.fakeItalic, slot)) return false;
                if (slot.w > 0 && slot.h > 0) {
                    TextGlyph tg;
                    float gx = x + g->dx + slot.left, gy = baseline + g->dy + slot.top;
                    tg.min = Vec2(gx, gy - slot.h) * inv;
                    tg.max = Vec2(gx + slot.w, gy) * inv;
                    // The atlas is stored top row first; texture v runs the same way here.
                    tg.uvMin = Vec2(float(slot.x) / kAtlasSize, float(slot.y + slot.h) / kAtlasSize);
                    tg.uvMax = Vec2(float(slot.x + slot.w) / kAtlasSize, float(slot.y) / kAtlasSize);
                    tg.color = run.color;
                    out.glyphs.push_back(tg);
                }
                x += g->advance;
            }
        }
        y -= (l.ascent - l.descent) * p.lineSpacing;
    }
    out.size = Vec2(widest, total) * inv;
    out.lines = static_cast<int>(lines.size());
    return true;
}

TextSystem::TextSystem() : impl_(std::make_unique<Impl>()) {
    if (!impl_->error.empty()) Log::Error("text: {}", impl_->error);
}

TextSystem::~TextSystem() {
    if (impl_->texture && epoxy_gl_version() > 0) glDeleteTextures(1, &impl_->texture);
}

bool TextSystem::ok() const {
    return impl_->error.empty();
}
const std::string& TextSystem::error() const {
    return impl_->error;
}
uint64_t TextSystem::atlasGeneration() const {
    return impl_->generation;
}
int TextSystem::atlasSize() const {
    return kAtlasSize;
}

TextLayout TextSystem::Layout(const std::vector<TextStyleRun>& runs, const TextLayoutParams& params) {
    TextLayout out;
    if (!ok()) return out;
    if (impl_->LayoutOnce(runs, params, out)) return out;
    // The atlas filled up: start it again for this text (older layouts see the new generation).
    impl_->ResetAtlas();
    if (!impl_->LayoutOnce(runs, params, out)) Log::Warn("text: too many glyphs for the atlas");
    return out;
}

unsigned TextSystem::AtlasTexture() {
    Impl& m = *impl_;
    if (!m.texture) {
        glGenTextures(1, &m.texture);
        glBindTexture(GL_TEXTURE_2D, m.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m.atlasDirty = true;
    }
    if (m.atlasDirty) {
        glBindTexture(GL_TEXTURE_2D, m.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     m.atlas.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        m.atlasDirty = false;
    }
    return m.texture;
}

std::vector<std::string> TextSystem::fontFiles() const {
    std::vector<std::string> v;
    for (auto& f : impl_->faces) v.push_back(f->path);
    return v;
}

}  // namespace ash::sdl
