#pragma once
// Glyph bitmaps, rasterised by FreeType at the pixel size they are drawn at, packed on shelves into one
// coverage image. No GL here: the text system uploads the rows that changed.
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ash {
struct FontFace;
}

namespace ash::sdl {

class GlyphAtlas {
  public:
    static constexpr int kSize = 2048;
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;  // in the image; empty for blank glyphs
        int left = 0, top = 0;           // bitmap corner from the pen, pixels, y up
    };

    // The glyph's place at `size64` (pixels per em in 1/64); false when the atlas is full.
    bool Find(const FontFace& face, uint32_t index, int size64, bool fakeBold, bool fakeItalic, Slot& out);
    // Empties the atlas; layouts made before see a new generation.
    void Reset();
    uint64_t generation() const { return generation_; }
    const uint8_t* pixels() const { return pixels_.data(); }
    // The rows changed since the last call (none: false).
    bool TakeDirtyRows(int& first, int& count);

  private:
    using Key = std::tuple<const FontFace*, uint32_t, int, bool, bool>;
    std::map<Key, Slot> slots_;
    std::unordered_map<const FontFace*, int> faceSize_;  // the size last set on each face
    std::vector<uint8_t> pixels_ = std::vector<uint8_t>(size_t(kSize) * kSize, 0);
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int dirtyFirst_ = 0, dirtyEnd_ = kSize;
    uint64_t generation_ = 1;
};

}  // namespace ash::sdl
