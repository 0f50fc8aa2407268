#pragma once
// Text layout for both back ends: HarfBuzz shaping, FriBiDi ordering so right-to-left scripts read
// correctly, and line breaking, all in layout units. The window draws exactly these positions (it only
// rasterises the glyphs), so a layout measured headless is the layout seen on screen. Interface work
// happens on the main thread, and so does this: the faces are shared with the window's glyph atlas.
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ash {

class FontSet;
struct FontFace;
struct FontSources;

struct TextStyleRun {
    std::string text;  // UTF-8
    bool bold = false;
    bool italic = false;
    Color color = Color::White();  // carried to the drawn glyphs; does not change the layout
    float size = 14;               // in layout units
};

struct TextLayoutParams {
    std::string font = "default";
    float width = 0;  // box size in layout units; 0 width: no wrapping
    float height = 0;
    int hAlign = 0;  // 0 left, 1 centre, 2 right
    int vAlign = 0;  // 0 top, 1 middle, 2 bottom
    bool wrap = true;
    float lineSpacing = 1;
    // Screen pixels per layout unit, for the window's glyph bitmaps only: the layout ignores it.
    float pixelScale = 1;
};

struct ShapedGlyph {
    const FontFace* face = nullptr;             // null: no font could be opened, nothing to draw
    uint32_t index = 0;                         // glyph in the face
    int run = 0;                                // which style run it came from
    float size = 0;                             // em size, layout units
    bool fakeBold = false, fakeItalic = false;  // the face lacks the style: the rasteriser imitates it
    Vec2 pen{0, 0};  // baseline origin; layout units from the box's top-left corner, y up
    float advance = 0;
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;  // in visual order, line by line
    Vec2 size{0, 0};                  // extent of the laid-out lines
    int lines = 0;
    int missing = 0;  // characters no font could draw
};

class TextShaper {
  public:
    explicit TextShaper(std::unique_ptr<FontSet> fonts);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // The one the game uses, over the installed fonts; made on first use.
    static TextShaper& Shared();

    // Laid-out text; repeated requests come from a cache. Without any font, widths are estimated
    // (half an em a character) so that layout still works.
    std::shared_ptr<const ShapedText> Shape(const std::vector<TextStyleRun>& runs, const TextLayoutParams& p);
    FontSet& fonts() { return *fonts_; }

  private:
    struct Impl;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ash
