#include "platform/sdl/TextSystem.h"

#include "platform/core/Log.h"
#include "platform/ui/FontSet.h"

#include <epoxy/gl.h>

#include <cmath>

namespace ash::sdl {

TextSystem::TextSystem(TextShaper& shaper) : shaper_(shaper) {}

TextSystem::~TextSystem() {
    // The texture belongs to the GL context, which the owner tears down after us.
    if (texture_ && epoxy_gl_version() > 0) glDeleteTextures(1, &texture_);
}

bool TextSystem::ok() const {
    return shaper_.fonts().ok();
}
const std::string& TextSystem::error() const {
    return shaper_.fonts().error();
}

bool TextSystem::Place(const ShapedText& shaped, const std::vector<TextStyleRun>& runs, float pixelScale,
                       TextLayout& out) {
    out = {};
    out.size = shaped.size;
    out.lines = shaped.lines;
    out.missing = shaped.missing;
    out.atlasGeneration = atlas_.generation();
    const float scale = pixelScale > 0 ? pixelScale : 1;
    const float inv = 1 / scale;
    constexpr float kAtlas = GlyphAtlas::kSize;
    for (const ShapedGlyph& g : shaped.glyphs) {
        if (!g.face) continue;
        int size64 = std::max(64, static_cast<int>(std::lround(g.size * scale * 64)));
        GlyphAtlas::Slot slot;
        if (!atlas_.Find(*g.face, g.index, size64, g.fakeBold, g.fakeItalic, slot)) return false;
        if (slot.w <= 0 || slot.h <= 0) continue;
        TextGlyph tg;
        // Baselines on whole pixels keep the glyphs sharp; across, the pen keeps its fraction so the
        // spacing stays what was measured.
        float gx = g.pen.x * scale + slot.left, gy = std::round(g.pen.y * scale) + slot.top;
        tg.min = Vec2(gx, gy - slot.h) * inv;
        tg.max = Vec2(gx + slot.w, gy) * inv;
        // The atlas is stored top row first; texture v runs the same way here.
        tg.uvMin = Vec2(slot.x / kAtlas, (slot.y + slot.h) / kAtlas);
        tg.uvMax = Vec2((slot.x + slot.w) / kAtlas, slot.y / kAtlas);
        tg.color = g.run < static_cast<int>(runs.size()) ? runs[g.run].color : Color::White();
        out.glyphs.push_back(tg);
    }
    return true;
}

TextLayout TextSystem::Layout(const std::vector<TextStyleRun>& runs, const TextLayoutParams& params) {
    TextLayout out;
    std::shared_ptr<const ShapedText> shaped = shaper_.Shape(runs, params);
    if (Place(*shaped, runs, params.pixelScale, out)) return out;
    // The atlas filled up: start it again for this text (older layouts see the new generation).
    atlas_.Reset();
    if (!Place(*shaped, runs, params.pixelScale, out)) Log::Warn("text: too many glyphs for the atlas");
    return out;
}

unsigned TextSystem::AtlasTexture() {
    constexpr int kSize = GlyphAtlas::kSize;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels());
        int first, count;
        atlas_.TakeDirtyRows(first, count);
    } else if (int first, count; atlas_.TakeDirtyRows(first, count)) {
        // Only the rows new glyphs went into.
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, kSize, count, GL_RED, GL_UNSIGNED_BYTE,
                        atlas_.pixels() + size_t(first) * kSize);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture_;
}

std::vector<std::string> TextSystem::fontFiles() const {
    return shaper_.fonts().files();
}

}  // namespace ash::sdl
