#pragma once
// Draws the retained interface tree: batched quads for pictures (simple, sliced as simple, tiled,
// filled), texts through the text system, outlines, clipping and world-space canvases.
#include "platform/core/Math.h"
#include "platform/sdl/GlUtil.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextSystem.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ash {
class Text;
class Image;
struct UiDrawItem;
}  // namespace ash

namespace ash::sdl {

class UiRenderer {
  public:
    // `targetTexture` finds a camera's render target by name (pictures may show one); 0 when none.
    UiRenderer(TextureCache& textures, TextSystem& text, bool gles,
               std::function<Texture(const std::string&)> targetTexture);
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Draws every canvas over the window of `width` x `height` pixels; `worldView` is the camera
    // world-space canvases are seen through (null: they are not drawn).
    void Render(int width, int height, const RenderView* worldView);
    int drawCalls() const { return drawCalls_; }
    int glyphsDrawn() const { return glyphs_; }

  private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct CachedText {
        std::string key;
        TextLayout layout;
        uint64_t frame = 0;
    };
    void Flush();
    void Use(GLuint texture, bool glyphs);
    void Quad(const Vec2 p[4], const Vec2 uv[4], const Color& c);
    void Triangle(const Vec2 p[3], const Vec2 uv[3], const Color& c);
    void DrawImage(const Image& img, const UiDrawItem& item);
    void DrawText(const Text& t, const UiDrawItem& item, float pixelScale);
    const TextLayout& LayoutFor(const Text& t, Vec2 size, float pixelScale);
    struct SpriteInfo {
        GLuint id = 0;
        Vec2 size{1, 1};
        Vec4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels, for sliced pictures
    };
    SpriteInfo Sprite(const std::string& name);

    TextureCache& textures_;
    TextSystem& text_;
    std::function<Texture(const std::string&)> targetTexture_;
    bool ok_ = false;
    std::string error_;
    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> batch_;
    GLuint batchTexture_ = 0;
    bool batchGlyphs_ = false;
    int drawCalls_ = 0, glyphs_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<const Text*, CachedText> texts_;
    std::unordered_map<std::string, SpriteInfo> sprites_;
    std::string spritesDir_;
    Vec2 offset_{0, 0};  // outline passes
};

}  // namespace ash::sdl
