#pragma once
// Text for the window: the shared shaper lays it out, this rasterises the glyphs into an atlas at the
// pixel size they are drawn at and turns them into quads. Layout needs no GL context; the atlas texture
// is uploaded when it is first drawn.
#include "platform/core/Math.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/ui/TextShaper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash::sdl {

struct TextGlyph {
    Vec2 min, max;      // layout units; origin at the box's top-left corner, y up
    Vec2 uvMin, uvMax;  // in the atlas
    Color color;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    Vec2 size{0, 0};  // extent of the laid-out lines, as the shaper measured them
    int missing = 0;  // characters no font could draw
    int lines = 0;
    uint64_t atlasGeneration = 0;
};

class TextSystem {
  public:
    explicit TextSystem(TextShaper& shaper = TextShaper::Shared());
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    bool ok() const;
    const std::string& error() const;

    TextLayout Layout(const std::vector<TextStyleRun>& runs, const TextLayoutParams& params);
    // The layout's glyphs are valid while the atlas generation matches (the atlas restarts when full).
    uint64_t atlasGeneration() const { return atlas_.generation(); }
    // The atlas as a GL texture (single red channel of coverage), uploaded as needed; 0 without GL.
    unsigned AtlasTexture();
    int atlasSize() const { return GlyphAtlas::kSize; }
    // Font files in use, for diagnostics.
    std::vector<std::string> fontFiles() const;

  private:
    bool Place(const ShapedText& shaped, const std::vector<TextStyleRun>& runs, float pixelScale,
               TextLayout& out);

    TextShaper& shaper_;
    GlyphAtlas atlas_;
    unsigned texture_ = 0;
};

}  // namespace ash::sdl
