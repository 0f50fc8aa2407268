/*
 * Rasterises each combination of glyph, face, size and fake style once and packs it left to right
 * on shelves, starting a new shelf below when a row is full. Find widens the range of dirty rows,
 * and TakeDirtyRows hands that range over for upload and empties it. When Find returns false the
 * caller has to Reset and look its glyphs up again, since slots from an older generation no longer
 * point at their bitmaps.
 */
#include "platform/sdl/GlyphAtlas.h"

#include "platform/core/Log.h"
#include "platform/ui/FontSet.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

namespace ash::sdl {

bool GlyphAtlas::Find(const FontFace& face, uint32_t index, int size64, bool fakeBold, bool fakeItalic,
                      Slot& out) {
    Key key{&face, index, size64, fakeBold, fakeItalic};
    if (auto it = slots_.find(key); it != slots_.end()) {
        out = it->second;
        return true;
    }
    FT_Face ft = face.ft;
    // The size is state on the shared FreeType face, so it is set only on a change. A face seen
    // for the first time starts at 0.
    if (int& set = faceSize_[&face]; set != size64) {
        FT_Set_Char_Size(ft, 0, size64, 72, 72);
        set = size64;
    }
    Slot slot;
    if (FT_Load_Glyph(ft, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) {
        FT_GlyphSlot g = ft->glyph;
        if (g->format == FT_GLYPH_FORMAT_OUTLINE) {
            // In 1/64 pixel units: at 32 pixels per em, 2048 / 16 = 128 thickens by 2 pixels.
            if (fakeBold) FT_Outline_Embolden(&g->outline, size64 / 16);  // the shaper adds as much advance
            if (fakeItalic) {
                // In 16.16 fixed point 0x0366A is about 0.21, so a point 100 units above the
                // baseline moves 21 to the right.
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
                // The spare pixel keeps neighbours from bleeding into each other under filtering.
                if (shelfX_ + slot.w + 1 > kSize) {
                    shelfX_ = 1;
                    shelfY_ += shelfH_ + 1;
                    shelfH_ = 0;
                }
                if (slot.w + 2 > kSize || slot.h + 2 > kSize) {
                    // It would not fit even an empty atlas: left out rather than emptying it every frame.
                    Log::Warn("text: a glyph of {} x {} pixels is too large to draw", slot.w, slot.h);
                    slot = {};
                    slots_.emplace(key, slot);
                    out = slot;
                    return true;
                }
                // Nothing is cached here, so the same glyph can be tried again after a Reset.
                if (shelfY_ + slot.h + 1 > kSize) return false;
                slot.x = shelfX_;
                slot.y = shelfY_;
                for (int row = 0; row < slot.h; ++row)
                    std::copy_n(bm.buffer + row * bm.pitch, slot.w,
                                pixels_.data() + size_t(slot.y + row) * kSize + slot.x);
                shelfX_ += slot.w + 1;
                shelfH_ = std::max(shelfH_, slot.h);
                dirtyFirst_ = std::min(dirtyFirst_, slot.y);
                dirtyEnd_ = std::max(dirtyEnd_, slot.y + slot.h);
            }
        }
    }
    // Blank glyphs and ones FreeType could not render are stored as empty slots, so they are not
    // tried again.
    slots_.emplace(key, slot);
    out = slot;
    return true;
}

void GlyphAtlas::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    slots_.clear();
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    ++generation_;
    dirtyFirst_ = 0;
    dirtyEnd_ = kSize;
}

bool GlyphAtlas::TakeDirtyRows(int& first, int& count) {
    if (dirtyEnd_ <= dirtyFirst_) return false;
    first = dirtyFirst_;
    count = dirtyEnd_ - dirtyFirst_;
    // An inverted range means empty, and the next glyph's min and max replace both ends.
    dirtyFirst_ = kSize;
    dirtyEnd_ = 0;
    return true;
}

}  // namespace ash::sdl
