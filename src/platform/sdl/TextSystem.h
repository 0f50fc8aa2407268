#pragma once
// Text for the interface: fonts found through fontconfig (Debian font packages), HarfBuzz shaping,
// FriBiDi ordering so right-to-left scripts read correctly, and a glyph atlas. Layout needs no GL
// context; the atlas texture is uploaded when it is first drawn.
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ash::sdl {

struct TextStyleRun {
    std::string text;  // UTF-8
    bool bold = false;
    bool italic = false;
    Color color = Color::White();
    float size = 14;  // in layout units
};

struct TextLayoutParams {
    std::string font = "default";
    float width = 0;  // box size in layout units; 0 width: no wrapping
    float height = 0;
    int hAlign = 0;  // 0 left, 1 centre, 2 right
    int vAlign = 0;  // 0 top, 1 middle, 2 bottom
    bool wrap = true;
    float lineSpacing = 1;
    float pixelScale = 1;  // screen pixels per layout unit: glyphs are drawn at that resolution
};

struct TextGlyph {
    Vec2 min, max;      // layout units; origin at the box's top-left corner, y up
    Vec2 uvMin, uvMax;  // in the atlas
    Color color;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    Vec2 size{0, 0};  // extent of the laid-out lines
    int missing = 0;  // characters no font could draw
    int lines = 0;
    uint64_t atlasGeneration = 0;
};

class TextSystem {
  public:
    TextSystem();
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    bool ok() const;
    const std::string& error() const;

    TextLayout Layout(const std::vector<TextStyleRun>& runs, const TextLayoutParams& params);
    // The layout's glyphs are valid while the atlas generation matches (the atlas restarts when full).
    uint64_t atlasGeneration() const;
    // The atlas as a GL texture (single red channel of coverage), uploaded as needed; 0 without GL.
    unsigned AtlasTexture();
    int atlasSize() const;
    // Font files in use, for diagnostics.
    std::vector<std::string> fontFiles() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ash::sdl
