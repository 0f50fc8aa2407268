/*
 * Draws the interface by turning the items of each canvas into textured, coloured triangles,
 * gathered in one batch and sent when GL state has to change. Queued vertices are drawn with the
 * state in force at the flush, so a new texture, clip rectangle or canvas transform must flush
 * first; Use does so for textures, Render for the rest. Items are drawn in list order with depth
 * writes off, so later ones cover earlier ones. Pictures and text layouts are cached between
 * frames, and the outline offset is shared state that Triangle adds to each vertex.
 */
#include "platform/sdl/UiRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/sdl/Shaders.h"
#include "platform/ui/UiDraw.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace ash::sdl {

namespace {

Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A parallelogram's point at (u, v) in 0..1 from its corners (bottom-left, bottom-right, top-right,
// top-left).
Vec2 At(const Vec2 c[4], Vec2 uv) {
    // The top-right corner follows from the other three and is not read. With corners (0,0),
    // (4,0), (4,2), (0,2), the point (0.25, 0.5) gives (1, 1).
    return c[0] + (c[1] - c[0]) * uv.x + (c[3] - c[0]) * uv.y;
}

// Where the ray from `c` at `degrees` leaves the unit square.
Vec2 RayToSquare(Vec2 c, float degrees) {
    Vec2 d(std::cos(degrees * math::kDeg2Rad), std::sin(degrees * math::kDeg2Rad));
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        // An axis the ray hardly moves along is skipped. At 90 degrees rounding leaves a tiny
        // cosine, which could otherwise end a ray from corner (0,0) at once with s = 0.
        if (std::abs(d[axis]) < 1e-6f) continue;
        float bound = d[axis] > 0 ? 1.f : 0.f;
        float s = (bound - c[axis]) / d[axis];
        // The nearest border ahead wins. From the middle at 45 degrees both axes give about 0.707,
        // which leads to the corner (1, 1).
        if (s >= 0) t = std::min(t, s);
    }
    return glm::clamp(c + d * t, Vec2(0), Vec2(1));
}

}  // namespace

UiRenderer::UiRenderer(TextureCache& textures, TextSystem& text, bool gles,
                       std::function<Texture(const std::string&)> targetTexture)
    : textures_(textures), text_(text), targetTexture_(std::move(targetTexture)) {
    // A failed build leaves ok_ false, and Render then draws nothing.
    if (!program_.Build(shaders::kColoredVertex, shaders::kUiFragment, gles, error_)) {
        Log::Error("interface renderer: {}", error_);
        return;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Three floats of position, two of texture coordinates and four of colour. The batch is
    // uploaded as raw memory, so padding or a new field would shift the attributes.
    static_assert(sizeof(Vertex) == 9 * sizeof(float));
    ColoredVertexLayout();
    glBindVertexArray(0);
    ok_ = true;
}

void UiRenderer::Flush() {
    if (batch_.empty()) return;
    // Bound at the flush, not when chosen, because uploading glyphs can bind another texture in
    // between. The program, vertex array and buffer must already be bound by Render.
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glUniform1i(program_.Uniform("uGlyphs"), batchGlyphs_ ? 1 : 0);
    glBufferData(GL_ARRAY_BUFFER, batch_.size() * sizeof(Vertex), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
    ++drawCalls_;
}

void UiRenderer::Use(GLuint texture, bool glyphs) {
    // Call this before queuing vertices for the texture: what is already queued belongs to the
    // previous one.
    if (texture == batchTexture_ && glyphs == batchGlyphs_) return;
    Flush();
    batchTexture_ = texture;
    batchGlyphs_ = glyphs;
}

void UiRenderer::Triangle(const Vec2 p[3], const Vec2 uv[3], const Color& c) {
    // The offset is in canvas units, as it is added before the shader applies the canvas
    // transform.
    for (int i = 0; i < 3; ++i)
        batch_.push_back({p[i].x + offset_.x, p[i].y + offset_.y, 0, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
}

void UiRenderer::Quad(const Vec2 p[4], const Vec2 uv[4], const Color& c) {
    // Corners run around the quad, so both triangles share the diagonal from corner 0 to corner 2.
    // Mirrored quads still show, since Render turns face culling off.
    const Vec2 a[3] = {p[0], p[1], p[2]}, ua[3] = {uv[0], uv[1], uv[2]};
    const Vec2 b[3] = {p[0], p[2], p[3]}, ub[3] = {uv[0], uv[2], uv[3]};
    Triangle(a, ua, c);
    Triangle(b, ub, c);
}

UiRenderer::SpriteInfo UiRenderer::Sprite(const std::string& name) {
    // An image without a picture samples the white texture and so shows its plain colour.
    if (name.empty()) return {textures_.White().id, Vec2(1), Vec4(0)};
    // Render targets come before files of the same name and are asked for each time, so a replaced
    // target texture is picked up.
    if (targetTexture_) {
        Texture t = targetTexture_(name);
        if (t.id) return {t.id, Vec2(t.width, t.height), Vec4(0)};
    }
    Engine* e = Engine::Current();
    std::string dir = files::Join(e ? e->assetsDir() : std::string(ASH_SOURCE_ASSETS_DIR), "textures");
    // The cache is keyed by name alone, so entries from another assets folder must go.
    if (dir != spritesDir_) {
        sprites_.clear();
        spritesDir_ = dir;
    }
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    // Also the result for a refused name, which is cached like the others.
    SpriteInfo info{textures_.White().id, Vec2(1), Vec4(0)};
    // Pictures are names under assets/textures; nothing outside that folder.
    if (name.front() != '/' && name.find("..") == std::string::npos && name.find('\\') == std::string::npos) {
        std::string base = files::Join(dir, name);
        // The name with ".png" added is preferred. A name that already has its extension is taken
        // as it is only when that file exists and the longer one does not; if neither exists, the
        // ".png" path is asked for.
        std::string path = files::Exists(base + ".png") || !files::Exists(base) ? base + ".png" : base;
        const Texture& t = textures_.Get(path);
        info.id = t.id;
        info.size = Vec2(t.width, t.height);
        // "<name>.json" beside the picture may give the borders that stay unstretched when sliced.
        if (auto text = files::ReadAll(base + ".json")) {
            // Parsing without exceptions turns broken JSON into a value that is not an object, so
            // the border stays zero and the picture is not sliced.
            nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
            std::string err;
            if (j.is_object() && j.contains("border") &&
                !FieldTraits<Vec4>::FromJson(j["border"], info.border, err))
                Log::Warn("{}.json: border: {}", base, err);
        }
    }
    sprites_.emplace(name, info);
    return info;
}

void UiRenderer::DrawImage(const Image& img, const UiDrawItem& item) {
    SpriteInfo sprite = Sprite(img.sprite.name);
    Vec2 texSize = sprite.size;
    Use(sprite.id, false);
    const Vec2* c = item.corners;
    // The part of the rectangle the picture covers, in 0..1 of the rectangle.
    Vec2 lo(0), hi(1);
    float w = glm::length(c[1] - c[0]), h = glm::length(c[3] - c[0]);
    if (img.preserveAspect && !img.sprite.empty() && w > 0 && h > 0 && texSize.x > 0 && texSize.y > 0) {
        // The picture is centred and the spare room left empty. A 200 by 100 rectangle has aspect
        // 2, a square picture 1, so f is 0.5 and the picture covers x from 0.25 to 0.75.
        float rectAspect = w / h, texAspect = texSize.x / texSize.y;
        if (texAspect > rectAspect) {
            float f = rectAspect / texAspect;
            lo.y = (1 - f) / 2, hi.y = 1 - lo.y;
        } else {
            float f = texAspect / rectAspect;
            lo.x = (1 - f) / 2, hi.x = 1 - lo.x;
        }
    }
    auto toRect = [&](Vec2 t) { return lo + (hi - lo) * t; };
    // A tiled picture repeats at one texel per canvas unit: 300 units over a 100-pixel picture
    // gives coordinates up to 3.
    Vec2 uvScale(1);
    if (img.type == ImageType::Tiled && texSize.x > 1 && texSize.y > 1)
        uvScale = Vec2(w / texSize.x, h / texSize.y);
    // The same fractions place the corners and pick the texture, so a partial fill cuts the
    // picture off and does not squeeze it.
    auto emitQuad = [&](Vec2 t0, Vec2 t1) {
        Vec2 p[4] = {At(c, toRect(t0)), At(c, toRect({t1.x, t0.y})), At(c, toRect(t1)),
                     At(c, toRect({t0.x, t1.y}))};
        Vec2 uv[4] = {t0 * uvScale, Vec2(t1.x, t0.y) * uvScale, t1 * uvScale, Vec2(t0.x, t1.y) * uvScale};
        Quad(p, uv, item.color);
    };
    float f = std::clamp(img.fillAmount(), 0.f, 1.f);
    Vec4 border = sprite.border;
    if (img.type == ImageType::Sliced && border != Vec4(0) && w > 0 && h > 0) {
        // Nine pieces: corners keep their size, edges stretch one way, the middle both.
        float sx = std::min(1.f, w / std::max(border.x + border.z, 1e-3f));
        // Borders too large for the rectangle shrink together. Borders of 20 and 20 in a height of
        // 30 give 0.75, so each takes 15 and the middle row has no height. The small minimum
        // avoids dividing by zero when an axis has no border.
        float sy = std::min(1.f, h / std::max(border.y + border.w, 1e-3f));
        const float xs[4] = {0, border.x * sx / w, 1 - border.z * sx / w, 1};
        const float ys[4] = {0, border.y * sy / h, 1 - border.w * sy / h, 1};
        // The texture side uses the unshrunk borders, so a shrunken corner still shows its whole
        // picture. Positions go straight to the rectangle, without the aspect fit.
        const float us[4] = {0, border.x / texSize.x, 1 - border.z / texSize.x, 1};
        const float vs[4] = {0, border.y / texSize.y, 1 - border.w / texSize.y, 1};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                Vec2 p[4] = {At(c, {xs[col], ys[row]}), At(c, {xs[col + 1], ys[row]}),
                             At(c, {xs[col + 1], ys[row + 1]}), At(c, {xs[col], ys[row + 1]})};
                Vec2 uv[4] = {{us[col], vs[row]},
                              {us[col + 1], vs[row]},
                              {us[col + 1], vs[row + 1]},
                              {us[col], vs[row + 1]}};
                Quad(p, uv, item.color);
            }
        return;
    }
    if (img.type != ImageType::Filled || f >= 1) {
        emitQuad(Vec2(0), Vec2(1));
        return;
    }
    if (f <= 0) return;
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 keeps the right side, or the top for a vertical fill; other values keep the
            // left or the bottom.
            if (img.fillOrigin == 1)
                emitQuad({1 - f, 0}, {1, 1});
            else
                emitQuad({0, 0}, {f, 1});
            return;
        case FillMethod::Vertical:
            if (img.fillOrigin == 1)
                emitQuad({0, 1 - f}, {1, 1});
            else
                emitQuad({0, 0}, {1, f});
            return;
        default:
            break;
    }
    // Radial fills: a fan from the centre, corner or edge middle, through the swept angle.
    Vec2 centre;
    float from, range;
    // The mask keeps the index within the four-entry tables below.
    int o = img.fillOrigin & 3;
    if (img.fillMethod == FillMethod::Radial90) {
        const Vec2 corners[4] = {
            {0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
        // The angle where the sweep starts when going counter-clockwise. From the top-left corner
        // it runs from -90 (down) to 0 (right), which spans the square.
        const float base[4] = {0, -90, 180, 90};
        centre = corners[o], from = base[o], range = 90;
    } else if (img.fillMethod == FillMethod::Radial180) {
        const Vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
        const float base[4] = {0, -90, -180, 90};
        centre = edges[o], from = base[o], range = 180;
    } else {
        const float start[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        centre = Vec2(0.5f), from = start[o], range = 360;
    }
    // A clockwise fill starts at the far end of the range and sweeps back; a full circle starts
    // and ends in the same direction and needs no shift. Radial90 at the bottom-left, clockwise
    // and half full, starts at 90 and sweeps -45, covering 90 down to 45 degrees.
    float a0 = img.fillClockwise ? from + (range < 360 ? range : 0) : from;
    float sweep = (img.fillClockwise ? -1.f : 1.f) * range * f;
    std::vector<float> angles{a0};
    // Every corner direction inside the sweep, so each fan slice lies along one edge.
    const Vec2 sq[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vec2& q : sq) {
        Vec2 d = q - centre;
        if (glm::length(d) < 1e-6f) continue;
        float ang = std::atan2(d.y, d.x) * math::kRad2Deg;
        // atan2 answers within -180 to 180 while the sweep can reach from -450 to 540, so each
        // corner is also tried some whole turns away. The strict comparison leaves out corners
        // that fall on either end, which are in the list already.
        for (float k = -720; k <= 720; k += 360) {
            float a = ang + k;
            bool inside = sweep > 0 ? (a > a0 && a < a0 + sweep) : (a < a0 && a > a0 + sweep);
            if (inside) angles.push_back(a);
        }
    }
    angles.push_back(a0 + sweep);
    std::sort(angles.begin(), angles.end());
    // Sorting put the smallest angle first; a clockwise sweep has to begin at a0 again.
    if (sweep < 0) std::reverse(angles.begin(), angles.end());
    // A full-circle fill of 0.25 from the bottom, counter-clockwise, has angles -90, -45 and 0:
    // two triangles that meet at the bottom-right corner. A single one would cut that corner off.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 t[3] = {centre, RayToSquare(centre, angles[i]), RayToSquare(centre, angles[i + 1])};
        Vec2 p[3] = {At(c, toRect(t[0])), At(c, toRect(t[1])), At(c, toRect(t[2]))};
        Triangle(p, t, item.color);
    }
}

const TextLayout& UiRenderer::LayoutFor(const Text& t, Vec2 size, float pixelScale) {
    // The key gathers the text and the values its layout is made from. The atlas generation is
    // among them, so a restart of the atlas makes older layouts miss and be made again with valid
    // glyph places.
    std::string key = t.text;
    key += '\x1f';
    key += fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", t.font, t.fontSize,
                       static_cast<int>(t.fontStyle), static_cast<int>(t.alignment), t.lineSpacing,
                       t.richText, static_cast<int>(t.horizontalOverflow), size.x, size.y, pixelScale,
                       text_.atlasGeneration(), t.color.a > 0);
    // Entries are found by the text's address and confirmed by the key. A new entry has an empty
    // key, which no built key equals because of the separator, so it is laid out at once.
    CachedText& c = texts_[&t];
    c.frame = frame_;
    if (c.key == key) return c.layout;
    TextLayoutParams p = t.layoutParams(size);
    p.pixelScale = pixelScale;
    c.layout = text_.Layout(t.styleRuns(), p);
    // Laying out may have restarted the atlas: key the result by the generation it was made in.
    c.key = key;
    if (c.layout.atlasGeneration != text_.atlasGeneration()) c.key.clear();
    return c.layout;
}

void UiRenderer::DrawText(const Text& t, const UiDrawItem& item, float pixelScale) {
    const Vec2* c = item.corners;
    float w = glm::length(c[1] - c[0]), h = glm::length(c[3] - c[0]);
    if (w <= 0 && h <= 0) return;
    const TextLayout& l = LayoutFor(t, Vec2(w, h), pixelScale);
    if (l.glyphs.empty()) return;
    // Asked for after the layout, so glyphs just added to the atlas are uploaded before they are
    // drawn.
    Use(text_.AtlasTexture(), true);
    // Unit vectors along the top edge and up the left side, so text turns and slants with its
    // rectangle. Glyph positions start at the top-left corner c[3] with y up, which makes those
    // inside the box negative in y. A side of zero length falls back to the plain axis.
    Vec2 ex = w > 0 ? (c[2] - c[3]) / w : Vec2(1, 0);
    Vec2 ey = h > 0 ? (c[3] - c[0]) / h : Vec2(0, 1);
    for (const TextGlyph& g : l.glyphs) {
        Vec2 p[4] = {c[3] + ex * g.min.x + ey * g.min.y, c[3] + ex * g.max.x + ey * g.min.y,
                     c[3] + ex * g.max.x + ey * g.max.y, c[3] + ex * g.min.x + ey * g.max.y};
        Vec2 uv[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
        // Outline passes ignore the colours of single runs, so the outline has one colour
        // throughout.
        Quad(p, uv, item.outline ? item.color : Mul(item.color, g.color));
    }
    glyphs_ += static_cast<int>(l.glyphs.size());
}

void UiRenderer::Render(int width, int height, const RenderView* worldView) {
    drawCalls_ = glyphs_ = 0;
    // Texts are stamped with this number when drawn. The loop at the end drops those not drawn for
    // more than 120 frames, so entries of destroyed texts do not pile up.
    ++frame_;
    if (!ok_) return;
    std::vector<UiCanvasDraw> lists = BuildUiDrawLists();
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    program_.Use();
    glUniform1i(program_.Uniform("uTexture"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    batchTexture_ = 0;
    for (const UiCanvasDraw& d : lists) {
        bool world = d.canvas->worldSpace();
        // World canvases need a camera and are skipped without one.
        if (world && !worldView) continue;
        Mat4 transform;
        float pixelScale = d.scaleFactor;
        if (world) {
            transform = worldView->viewProjection() * d.canvasToWorld;
            // Roughly how many pixels one canvas unit covers at the canvas, for sharp glyphs.
            Vec4 a = transform * Vec4(0, 0, 0, 1), b = transform * Vec4(1, 0, 0, 1);
            // Normalised device coordinates span 2 across the width, hence the half: a distance of
            // 0.002 at 1920 pixels is 1.92 pixels per unit. With either point at or behind the
            // camera the division means nothing, and the canvas's own scale stays.
            if (a.w > 1e-4f && b.w > 1e-4f)
                pixelScale =
                    std::clamp(glm::length(Vec2(b) / b.w - Vec2(a) / a.w) * width * 0.5f, 0.25f, 4.f);
            glEnable(GL_DEPTH_TEST);
        } else {
            // Puts the origin at the bottom-left pixel with y up. With a scale factor of 2, canvas
            // point (100, 50) lands on pixel (200, 100).
            transform = glm::ortho(0.f, float(width), 0.f, float(height), -1.f, 1.f) *
                        glm::scale(Mat4(1), Vec3(d.scaleFactor, d.scaleFactor, 1));
            glDisable(GL_DEPTH_TEST);
        }
        glUniformMatrix4fv(program_.Uniform("uTransform"), 1, GL_FALSE, glm::value_ptr(transform));
        bool scissor = false;
        Rect clip;
        for (const UiDrawItem& item : d.items) {
            // The scissor is a rectangle along the screen's axes, which a canvas turned in the
            // world would not match.
            bool wantScissor = item.clipped && !world;
            if (wantScissor != scissor || (wantScissor && !(item.clip == clip))) {
                // What is queued was meant for the previous clip and must be drawn before it
                // changes.
                Flush();
                scissor = wantScissor;
                clip = item.clip;
                if (scissor) {
                    glEnable(GL_SCISSOR_TEST);
                    float s = d.scaleFactor;
                    glScissor(int(std::floor(clip.x * s)), int(std::floor(clip.y * s)),
                              int(std::ceil(clip.width * s)), int(std::ceil(clip.height * s)));
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
            }
            // Outlines are the graphic drawn four times around its place in the outline colour.
            const Vec2 offsets[4] = {
                item.offset, {item.offset.x, -item.offset.y}, {-item.offset.x, item.offset.y}, -item.offset};
            int passes = item.outline ? 4 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                // Set for each pass and cleared after the item, so the next item is not shifted.
                offset_ = item.outline ? offsets[pass] : Vec2(0);
                if (auto* img = dynamic_cast<const Image*>(item.graphic))
                    DrawImage(*img, item);
                else if (auto* txt = dynamic_cast<const Text*>(item.graphic))
                    DrawText(*txt, item, pixelScale);
            }
            offset_ = Vec2(0);
        }
        // Empties the batch before the next canvas replaces the transform, and before the scissor
        // is switched off.
        Flush();
        if (scissor) glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_DEPTH_TEST);
    // Clearing the depth buffer obeys this mask too, so leaving it off would keep old depths in
    // the next frame.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // Forget texts that were not drawn for a while.
    for (auto it = texts_.begin(); it != texts_.end();)
        it = frame_ - it->second.frame > 120 ? texts_.erase(it) : std::next(it);
}

}  // namespace ash::sdl
