/*
 * Turns styled text runs into positioned glyphs and remembers the results. On a cache miss, Layout
 * decodes the text, splits it at line feeds, cuts each paragraph into items of one run, face,
 * direction and script, shapes them with HarfBuzz, breaks lines, reorders mixed directions and
 * places the lines in the box. Code point indexes within the paragraph tie the stages together,
 * carried through shaping as glyph clusters. A TextShaper reuses one HarfBuzz buffer and two cache
 * maps without locking, so calls on it must not overlap.
 */
#include "platform/ui/TextShaper.h"

#include "platform/core/Log.h"
#include "platform/ui/FontSet.h"

#include <fmt/format.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ash {

namespace {

// Cached layouts per generation; two generations keep what is still in use without growing forever.
constexpr size_t kCacheGeneration = 2048;

// Estimated metrics when there is no font: wide enough for most scripts, lines of 1.15 em.
constexpr float kEstimatedAdvance = 0.5f, kEstimatedAscent = 0.9f, kEstimatedDescent = -0.25f;

// Larger em sizes come only from broken content; their glyphs would not fit any atlas.
constexpr float kMaxSize = 1000;

// Malformed input does not stop the decoding: a broken sequence yields U+FFFD and reading resumes
// at the next byte.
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
        // A sequence that claims more bytes than remain ends the text with one U+FFFD, which also
        // keeps the reads below within the string.
        if (i + len > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) bad = true;
            // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC, the
            // euro sign.
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : cp);
        // After a bad sequence only the lead byte is skipped, so a valid character right behind it
        // is not swallowed.
        i += bad ? 1 : len;
    }
    return out;
}

// Layout allows a break after these characters, lets them run past the edge without wrapping, and
// trims them from line ends.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}
// Chinese and Japanese lines may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
// Decides which characters count as missing when no glyph is found; spaces and control characters
// do not.
bool Drawable(char32_t c) {
    return c >= 0x20 && !IsSpace(c);
}

struct Glyph {
    uint32_t index;
    // Index in the paragraph of the character this glyph came from; several glyphs may share one,
    // and a ligature stands for several characters.
    uint32_t cluster;
    float advance, dx, dy;  // layout units
};

struct Item {
    size_t start, end;  // code points in the paragraph
    int style;          // run index
    FontFace* face;     // null: no font at all
    // An odd level means right to left.
    FriBidiLevel level;
    hb_script_t script;
    float size;
    bool fakeBold, fakeItalic;
    std::vector<Glyph> glyphs;
};

// The part of one item that falls on one line. It points into the item, so the item must outlive
// it and its glyph list must not change any more.
struct Piece {
    const Item* item;
    std::vector<const Glyph*> glyphs;
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    // The descent is negative below the baseline, so ascent - descent is the line's height.
    float ascent = 0, descent = 0;
};

std::vector<FriBidiLevel> EmbeddingLevels(const std::u32string& para) {
    const size_t n = para.size();
    std::vector<FriBidiLevel> levels(n, 0);
    if (!n) return levels;
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    const FriBidiChar* chars = reinterpret_cast<const FriBidiChar*>(para.data());
    fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    // A neutral base lets the first strongly directed character decide the paragraph's direction.
    FriBidiParType base = FRIBIDI_PAR_ON;
    // Zero means failure, and the whole paragraph is then treated as left to right.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n),
                                             &base, levels.data()))
        std::fill(levels.begin(), levels.end(), 0);
    return levels;
}

bool Neutral(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Scripts per character, neutral characters taking their neighbour's.
std::vector<hb_script_t> Scripts(const std::u32string& para) {
    const size_t n = para.size();
    std::vector<hb_script_t> scripts(n, HB_SCRIPT_COMMON);
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    for (size_t i = 0; i < n; ++i) scripts[i] = hb_unicode_script(uf, para[i]);
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < n; ++i) {
        if (Neutral(scripts[i]))
            scripts[i] = last;
        else
            last = scripts[i];
    }
    // The forward pass leaves only leading neutral characters without a script, and this one gives
    // them the script that follows: in "1. abc" the digit, dot and space become Latin. A paragraph
    // with no other characters stays common.
    last = HB_SCRIPT_COMMON;
    for (size_t i = n; i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_COMMON)
            scripts[i] = last;
        else
            last = scripts[i];
    }
    return scripts;
}

// Everything Layout reads from its arguments must be part of the key, or a changed setting would
// return an old layout. Lengths precede the strings so that runs "ab" and "c" cannot match runs
// "a" and "bc".
std::string CacheKey(const std::vector<TextStyleRun>& runs, const TextLayoutParams& p) {
    std::string key = fmt::format("{}:{}|{}|{}|{}|{}|{}|{}", p.font.size(), p.font, p.width, p.height,
                                  p.hAlign, p.vAlign, p.wrap, p.lineSpacing);
    for (const TextStyleRun& r : runs)
        key += fmt::format("|{}{}{}:{}:", r.bold ? 'b' : '-', r.italic ? 'i' : '-', r.size, r.text.size()) +
               r.text;
    return key;
}

}  // namespace

struct TextShaper::Impl {
    // Only a reference, so the font set must outlive this object.
    FontSet& fonts;
    hb_buffer_t* buffer = hb_buffer_create();
    std::unordered_map<std::string, std::shared_ptr<const ShapedText>> current, previous;

    explicit Impl(FontSet& f) : fonts(f) {}
    ~Impl() { hb_buffer_destroy(buffer); }

    ShapedText Layout(const std::vector<TextStyleRun>& runs, const TextLayoutParams& p);
    void ShapeItem(Item& it, const std::u32string& para, ShapedText& out);
    FontFace* FaceFor(const std::vector<FontFace*>& chain, const std::vector<Item>& items, FontFace* current,
                      bool neutral, int style, char32_t c, ShapedText& out);
};

// Picks a face for one character: the current face for neutral characters, then the first in the
// chain that covers it, then a fallback. If none does, the character is counted as missing and
// gets the chain's first face.
FontFace* TextShaper::Impl::FaceFor(const std::vector<FontFace*>& chain, const std::vector<Item>& items,
                                    FontFace* current, bool neutral, int style, char32_t c, ShapedText& out) {
    if (chain.empty()) {
        if (Drawable(c)) ++out.missing;
        return nullptr;
    }
    // Spaces, digits, punctuation and marks stay in the font of the text around them.
    if (current && neutral && !items.empty() && items.back().style == style && current->Covers(c))
        return current;
    for (FontFace* f : chain)
        if (f->Covers(c)) return f;
    if (c >= 0x20)
        if (FontFace* f = fonts.FallbackFor(c)) return f;
    if (Drawable(c)) ++out.missing;
    return chain.front();
}

void TextShaper::Impl::ShapeItem(Item& it, const std::u32string& para, ShapedText& out) {
    const size_t n = para.size();
    // Without a font each printable character advances half an em, 10 units at size 20, so the
    // text still has a usable size.
    if (!it.face) {
        for (size_t i = it.start; i < it.end; ++i)
            it.glyphs.push_back(
                {0, static_cast<uint32_t>(i), para[i] >= 0x20 ? it.size * kEstimatedAdvance : 0.f, 0, 0});
        return;
    }
    hb_buffer_clear_contents(buffer);
    // Passing the whole paragraph with the item's range lets letters join correctly across item
    // borders, and makes the clusters paragraph indexes.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(para.data()), static_cast<int>(n),
                        static_cast<unsigned>(it.start), static_cast<int>(it.end - it.start));
    // For right-to-left text HarfBuzz returns the glyphs already in visual order, so later only
    // whole pieces need reordering.
    hb_buffer_set_direction(buffer, (it.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, it.script);
    hb_shape(it.face->hb, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // Converts font units to layout units: an advance of 500 at 1000 units per em and size 20
    // becomes 10.
    const float scale = it.size / it.face->unitsPerEm;
    for (unsigned g = 0; g < count; ++g) {
        Glyph sg{info[g].codepoint, info[g].cluster, pos[g].x_advance * scale, pos[g].x_offset * scale,
                 pos[g].y_offset * scale};
        char32_t c = sg.cluster < n ? para[sg.cluster] : U' ';
        // Index 0 is the font's missing glyph. Characters the face does not cover were already
        // counted in FaceFor, so testing Covers avoids counting them twice.
        if (sg.index == 0 && Drawable(c) && it.face->Covers(c)) ++out.missing;
        if (it.fakeBold) sg.advance += it.size / 16;  // what emboldening adds to the outline
        it.glyphs.push_back(sg);
    }
}

ShapedText TextShaper::Impl::Layout(const std::vector<TextStyleRun>& runs, const TextLayoutParams& p) {
    ShapedText out;
    const float maxWidth = p.wrap && p.width > 0 ? p.width : 1e30f;
    // A box made exactly as wide as the text, give or take rounding in the rectangle arithmetic, must
    // not wrap it.
    const float tolerance = std::max(1e-3f, maxWidth * 1e-5f);

    // The whole text as code points, each knowing its run.
    std::u32string text;
    std::vector<int> styleOf;
    std::vector<float> sizes(runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        float size = runs[r].size;
        // Infinite and NaN sizes become 0. NaN differs from everything, so the comparison below
        // logs it too.
        sizes[r] = std::isfinite(size) ? std::clamp(size, 0.f, kMaxSize) : 0.f;
        if (sizes[r] != size) Log::Warn("text: font size {} is out of range, {} is used", size, sizes[r]);
        std::u32string s = DecodeUtf8(runs[r].text);
        text += s;
        // Keeps styleOf the same length as text, so one index works for both.
        styleOf.insert(styleOf.end(), s.size(), static_cast<int>(r));
    }
    // Line heights come from the regular face alone, so bold or fallback glyphs do not change the
    // line spacing.
    const std::vector<FontFace*>& regular = fonts.Chain(p.font, false, false);
    FontFace* primary = regular.empty() ? nullptr : regular.front();

    std::vector<Line> lines;
    std::vector<std::unique_ptr<std::vector<Item>>> keepItems;  // pieces point into these

    size_t paraStart = 0;
    // The comparison includes the end, so empty text still gives one line and "a\n" gives two.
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
        float lineSize = styleHere < 0 ? 14.f : sizes[styleHere];
        std::vector<FriBidiLevel> levels = EmbeddingLevels(para);
        std::vector<hb_script_t> scripts = Scripts(para);
        hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();

        // Items: stretches of one run, font, direction and script.
        auto items = std::make_unique<std::vector<Item>>();
        FontFace* current = nullptr;
        for (size_t i = 0; i < n; ++i) {
            const TextStyleRun& run = runs[styles[i]];
            const auto& chain = fonts.Chain(p.font, run.bold, run.italic);
            FontFace* face = FaceFor(chain, *items, current, Neutral(hb_unicode_script(uf, para[i])),
                                     styles[i], para[i], out);
            current = face;
            if (!items->empty()) {
                Item& b = items->back();
                // All four must match to extend an item, since one shaping call uses a single
                // face, direction and script and the run sets the size.
                if (b.style == styles[i] && b.face == face && b.level == levels[i] &&
                    b.script == scripts[i]) {
                    b.end = i + 1;
                    continue;
                }
            }
            // A style is imitated only when the chosen face does not have it already.
            bool fakeBold = face && run.bold && !face->bold, fakeItalic = face && run.italic && !face->italic;
            items->push_back(Item{i,
                                  i + 1,
                                  styles[i],
                                  face,
                                  levels[i],
                                  scripts[i],
                                  sizes[styles[i]],
                                  fakeBold,
                                  fakeItalic,
                                  {}});
        }

        // Shape each item with the paragraph as context.
        std::vector<float> advance(n, 0);
        for (Item& it : *items) {
            ShapeItem(it, para, out);
            for (const Glyph& g : it.glyphs)
                if (g.cluster < n) advance[g.cluster] += g.advance;
        }
        if (!items->empty()) {
            // The largest size in the paragraph sets the height of all its lines, even those
            // holding only smaller text.
            lineSize = 0;
            for (const Item& it : *items) lineSize = std::max(lineSize, it.size);
        }

        // Greedy line breaking in logical order.
        std::vector<std::pair<size_t, size_t>> ranges;
        if (n == 0) ranges.push_back({0, 0});
        // With characters 10 wide and a limit of 50, "aa bbb" overflows at the last b, goes back
        // to the break after the space and gives "aa " and "bbb".
        for (size_t ls = 0; ls < n;) {
            float w = 0;
            size_t lastBreak = ls, i = ls;
            for (; i < n; ++i) {
                if (i > ls && BreaksAnywhere(para[i])) lastBreak = i;
                // Requiring i > ls puts at least one character on each line, so the loop always
                // advances even in a box narrower than a glyph.
                if (!IsSpace(para[i]) && w + advance[i] > maxWidth + tolerance && i > ls) break;
                w += advance[i];
                if (IsSpace(para[i]) || BreaksAnywhere(para[i])) lastBreak = i + 1;
            }
            size_t le = i;
            // A word with no break opportunity on the line is cut where it overflows.
            if (i < n && lastBreak > ls) le = lastBreak;
            ranges.push_back({ls, le});
            ls = le;
        }

        for (auto [a, b] : ranges) {
            // Trailing spaces are left out of the width, so they do not push centred or
            // right-aligned lines aside.
            size_t trimmed = b;
            while (trimmed > a && IsSpace(para[trimmed - 1])) --trimmed;
            Line line;
            for (const Item& it : *items) {
                if (it.end <= a || it.start >= trimmed) continue;
                Piece piece{&it, {}};
                for (const Glyph& g : it.glyphs)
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
            // Pieces A b c D with levels 0 1 1 0 become A c b D. A line without odd levels keeps
            // minOdd at its starting value and skips the loop.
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
            if (primary) {
                line.ascent = primary->ascender * lineSize / primary->unitsPerEm;
                line.descent = primary->descender * lineSize / primary->unitsPerEm;
            } else {
                line.ascent = kEstimatedAscent * lineSize;
                line.descent = kEstimatedDescent * lineSize;
            }
            lines.push_back(std::move(line));
        }
        // Moves only the pointer, so the items stay where the pieces expect them until the lines
        // are placed.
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
    // Without a set width, lines are aligned against the widest one.
    const float boxW = p.width > 0 ? p.width : widest;
    // y is 0 at the top of the box and falls downwards. For text 40 high in a box of 100, the
    // first line starts at -30 when centred and at -60 at the bottom.
    float y = 0;
    if (p.vAlign == 1)
        y = -(p.height - total) / 2;
    else if (p.vAlign == 2)
        y = -(p.height - total);
    for (const Line& l : lines) {
        float baseline = y - l.ascent;
        float x = p.hAlign == 1 ? (boxW - l.width) / 2 : p.hAlign == 2 ? boxW - l.width : 0;
        for (const Piece& pc : l.pieces) {
            const Item& it = *pc.item;
            for (const Glyph* g : pc.glyphs) {
                ShapedGlyph sg;
                sg.face = it.face;
                sg.index = g->index;
                sg.run = it.style;
                sg.size = it.size;
                sg.fakeBold = it.fakeBold;
                sg.fakeItalic = it.fakeItalic;
                // The glyph's own offset shifts only its drawing position; the pen moves on by the
                // advance alone.
                sg.pen = Vec2(x + g->dx, baseline + g->dy);
                sg.advance = g->advance;
                out.glyphs.push_back(sg);
                x += g->advance;
            }
        }
        y -= (l.ascent - l.descent) * p.lineSpacing;
    }
    out.size = Vec2(widest, total);
    out.lines = static_cast<int>(lines.size());
    return out;
}

// Impl refers to the font set that fonts_ owns, so fonts_ has to be initialised first.
TextShaper::TextShaper(std::unique_ptr<FontSet> fonts)
    : fonts_(std::move(fonts)), impl_(std::make_unique<Impl>(*fonts_)) {}

// Defined here because destroying impl_ needs the complete Impl type.
TextShaper::~TextShaper() = default;

TextShaper& TextShaper::Shared() {
    static TextShaper shaper(std::make_unique<FontSet>());
    return shaper;
}

std::shared_ptr<const ShapedText> TextShaper::Shape(const std::vector<TextStyleRun>& runs,
                                                    const TextLayoutParams& p) {
    std::string key = CacheKey(runs, p);
    Impl& m = *impl_;
    if (auto it = m.current.find(key); it != m.current.end()) return it->second;
    std::shared_ptr<const ShapedText> shaped;
    // A layout found in the older generation is put into the current one below, so text still in
    // use survives the next swap.
    if (auto it = m.previous.find(key); it != m.previous.end())
        shaped = it->second;
    else
        shaped = std::make_shared<const ShapedText>(m.Layout(runs, p));
    // A full current generation replaces the previous one, dropping layouts not asked for since
    // the last swap. Callers that still hold a dropped layout keep it alive through their shared
    // pointer.
    if (m.current.size() >= kCacheGeneration) {
        m.previous = std::move(m.current);
        m.current.clear();
    }
    m.current.emplace(std::move(key), shaped);
    return shaped;
}

}  // namespace ash
