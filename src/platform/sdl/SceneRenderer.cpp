/*
 * Draws the scene's meshes and particles with OpenGL, lit by one sun and nearby point and spot
 * lights, with cached shadow maps. A render pass gathers lights into shared frame uniforms,
 * refreshes the shadow maps, then draws opaque items, transparent items and particles in that
 * order. The uniforms must be complete before the first lit draw, because each shader variant
 * receives them once per pass. Meshes are uploaded on first use and kept by data address. Code
 * that binds another program clears current_, so that the next lit draw binds its own again.
 */
#include "platform/sdl/SceneRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdl/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace ash::sdl {

// Builds a left-handed camera that looks along the rotation's +Z with +Y up; fovY is in degrees.
// The NO projection gives depths from -1 to 1, which is what the near plane in Frustum expects.
// Viewport, clear flags and culling mask are left untouched for the caller to set.
RenderView RenderView::Perspective(const Vec3& position, const Quat& rotation, float fovY, float aspect,
                                   float nearClip, float farClip) {
    RenderView v;
    v.position = position;
    v.view = glm::lookAtLH(position, position + rotation * Vec3(0, 0, 1), rotation * Vec3(0, 1, 0));
    v.projection = glm::perspectiveLH_NO(fovY * math::kDeg2Rad, aspect, nearClip, farClip);
    v.nearClip = nearClip;
    v.farClip = farClip;
    return v;
}

// Uses the same axes and depth range as Perspective, but without foreshortening. The width follows
// from the height: a halfHeight of 5 at an aspect of 2 shows x from -10 to 10 and y from -5 to 5.
RenderView RenderView::Orthographic(const Vec3& position, const Quat& rotation, float halfHeight,
                                    float aspect, float nearClip, float farClip) {
    RenderView v;
    v.position = position;
    v.view = glm::lookAtLH(position, position + rotation * Vec3(0, 0, 1), rotation * Vec3(0, 1, 0));
    float hw = halfHeight * aspect;
    v.projection = glm::orthoLH_NO(-hw, hw, -halfHeight, halfHeight, nearClip, farClip);
    v.nearClip = nearClip;
    v.farClip = farClip;
    return v;
}

namespace {

// Six clip planes taken from a view-projection matrix, with their normals pointing inwards. It
// serves the camera and the shadow casting lights alike, since only the matrix differs.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // glm stores columns, so the transpose makes t[i] the matrix's row i. A point is inside
        // when -w <= x <= w, and likewise for y and z; each inequality becomes one plane, such as
        // row 3 + row 0 for the left side.
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Visible(const MeshBounds& b) const {
        Vec3 c = b.center(), e = b.extents();
        for (const Vec4& p : planes) {
            // r is the box's reach along the plane normal. The box is rejected when even its
            // innermost corner lies outside. The planes are not normalised, but both sides of the
            // comparison carry the same scale. A box near a frustum corner can pass although it is
            // out of sight, which costs a draw but loses nothing visible.
            float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

bool IsTransparent(const Material& m) {
    // An alpha of 254/255, about 0.996, already counts as transparent. The answer also decides
    // whether a surface casts a shadow.
    return m.transparent || m.color.a < 0.999f;
}

float DistanceToBox(const Vec3& p, const MeshBounds& b) {
    // Clamping gives the box's nearest point, so a light inside the box is at distance 0 and
    // reaches it whatever its range.
    Vec3 q = glm::clamp(p, b.min, b.max);
    return glm::length(q - p);
}

bool LayerVisible(const MeshRenderer& r, uint32_t mask) {
    int layer = r.gameObject().layer;
    // Layers outside 0 to 31 have no bit in the mask and count as visible; testing them first also
    // keeps the shift within the width of the integer.
    return layer < 0 || layer > 31 || (mask >> layer) & 1u;
}

// The part of a light's map a box covers, in its -1..1 coordinates (all of it when the box reaches
// behind a spot light).
Vec4 LightRect(const Mat4& lightVp, const MeshBounds& b) {
    // Starts inside out, so that the first corner sets all four sides. The result is min x, min y,
    // max x, max y.
    Vec4 r(1, 1, -1, -1);
    for (int i = 0; i < 8; ++i) {
        Vec4 p = lightVp * Vec4(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z, 1);
        // At or behind the light's plane the division by w would flip or blow up the corner, so
        // the whole map is claimed. Orthographic sun matrices give w = 1 and do not come here.
        if (p.w <= 1e-4f) return Vec4(-1, -1, 1, 1);
        Vec2 q = Vec2(p) / p.w;
        r = Vec4(std::min(r.x, q.x), std::min(r.y, q.y), std::max(r.z, q.x), std::max(r.w, q.y));
    }
    return Vec4(std::max(r.x, -1.f), std::max(r.y, -1.f), std::min(r.z, 1.f), std::min(r.w, 1.f));
}

constexpr uint64_t kFnvBasis = 14695981039346656037ull;
// FNV-1a over raw bytes. Passing an earlier result as h chains several values into one hash.
uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Per-vertex directions of increasing u (xyz) and the side +v lies on (w), from the triangles' texture
// coordinates; vertices without a usable frame get one at right angles to their normal.
std::vector<Vec4> ComputeTangents(const MeshData& m) {
    size_t n = m.positions.size();
    std::vector<Vec3> tan(n, Vec3(0)), bitan(n, Vec3(0));
    if (m.uvs.size() == n)
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            // A triangle with an index past the vertices is left out instead of reading beyond the
            // arrays.
            if (a >= n || b >= n || c >= n) continue;
            Vec3 e1 = m.positions[b] - m.positions[a], e2 = m.positions[c] - m.positions[a];
            Vec2 d1 = m.uvs[b] - m.uvs[a], d2 = m.uvs[c] - m.uvs[a];
            // Solves the triangle's edges for the directions of u and v. With edges (2,0,0) and
            // (0,0,2) and uv steps (1,0) and (0,1), det is 1, t is (2,0,0) and bt is (0,0,2). A
            // det near zero means the uvs span no area, and dividing by it would spoil the sums of
            // the shared vertices.
            float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-12f) continue;
            float r = 1 / det;
            Vec3 t = (e1 * d2.y - e2 * d1.y) * r, bt = (e2 * d1.x - e1 * d2.x) * r;
            for (uint32_t v : {a, b, c}) {
                tan[v] += t;
                bitan[v] += bt;
            }
        }
    std::vector<Vec4> out(n);
    for (size_t i = 0; i < n; ++i) {
        Vec3 nor = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        // Removes the part along the normal, so that the tangent lies in the surface even after
        // sums over differently tilted triangles.
        Vec3 t = tan[i] - nor * glm::dot(nor, tan[i]);
        // Nothing usable is left when the uvs are missing or the sums cancel. The cross product
        // then gives a right-angled substitute: normal (0,0,1) yields (1,0,0). Near-vertical
        // normals use the X axis, because crossing them with Y would give almost zero.
        if (glm::dot(t, t) < 1e-12f)
            t = glm::cross(std::abs(nor.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), nor);
        t = glm::normalize(t);
        // Mirrored uvs turn the v direction round; the sign lets the bitangent be rebuilt as
        // cross(normal, tangent) * w.
        float w = glm::dot(glm::cross(nor, t), bitan[i]) < 0 ? -1.f : 1.f;
        out[i] = Vec4(t, w);
    }
    return out;
}

}  // namespace

// ok_ turns true only at the very end, so a failure in any of the three required programs makes
// Render return before it draws. The reason stays in error_.
SceneRenderer::SceneRenderer(TextureCache& textures, bool gles) : textures_(textures), gles_(gles) {
    // The plain variant and the depth pass must build; the others are built when first asked for.
    if (!UseVariant(0) || !depth_.Build(shaders::kDepthVertex, shaders::kDepthFragment, gles, error_)) {
        Log::Error("scene renderer: {}", error_);
        return;
    }
    if (!particles_.Build(shaders::kColoredVertex, shaders::kParticleFragment, gles, error_)) {
        Log::Error("scene renderer: {}", error_);
        return;
    }
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    ColoredVertexLayout();
    glBindVertexArray(0);
    ok_ = true;
}

// Returns the bound program for a set of feature bits, compiling it on first use. A variant that
// fails is remembered and replaced by the plain one, so the compile is not retried for every
// object. Null comes back only when the plain variant itself fails.
Program* SceneRenderer::UseVariant(int bits) {
    if (failed_[bits]) bits = 0;
    if (!built_[bits]) {
        std::string defines;
        if (bits & kTextured) defines += "#define TEXTURED 1\n";
        if (bits & kDissolve) defines += "#define DISSOLVE 1\n";
        if (bits & kNormalMap) defines += "#define NORMALMAP 1\n";
        if (bits & kShadows) defines += "#define SHADOWS 1\n";
        if (bits & kSpotShadows) defines += "#define SPOTSHADOWS 1\n";
        std::string error;
        if (!lit_[bits].Build(shaders::kLitVertex, shaders::kLitFragment, gles_, error, defines)) {
            Log::Error("scene renderer: variant {}: {}", bits, error);
            failed_[bits] = true;
            if (bits == 0) {
                error_ = error;
                return nullptr;
            }
            return UseVariant(0);
        }
        built_[bits] = true;
        // Marks the frame uniforms as not yet sent to this new program.
        uniformsFrame_[bits] = 0;
    }
    Program* p = &lit_[bits];
    if (p != current_) {
        current_ = p;
        p->Use();
    }
    // Uniform values stay with their program, so one upload per variant and pass is enough. Values
    // changed in frameUniforms_ after this point do not reach the variant until the next pass.
    if (uniformsFrame_[bits] != frame_) {
        uniformsFrame_[bits] = frame_;
        const FrameUniforms& f = frameUniforms_;
        glUniformMatrix4fv(p->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(f.viewProjection));
        glUniform3fv(p->Uniform("uAmbient"), 1, glm::value_ptr(f.ambient));
        glUniform3fv(p->Uniform("uCameraPosition"), 1, glm::value_ptr(f.cameraPosition));
        glUniform4fv(p->Uniform("uFogColor"), 1, glm::value_ptr(f.fogColor));
        glUniform2fv(p->Uniform("uFogRange"), 1, glm::value_ptr(f.fogRange));
        // The unit numbers from here on must match the glActiveTexture calls in Render and
        // DrawItem: 0 colour, 1 normal map, 2 sun shadow, 3 and 4 spot shadows.
        glUniform1i(p->Uniform("uTexture"), 0);
        glUniform1i(p->Uniform("uNormalMap"), 1);
        glUniform1i(p->Uniform("uShadowMap"), 2);
        glUniform3fv(p->Uniform("uDirDirection"), 1, glm::value_ptr(f.sunDirection));
        glUniform3fv(p->Uniform("uDirColor"), 1, glm::value_ptr(f.sunColor));
        glUniformMatrix4fv(p->Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
        glUniform1i(p->Uniform("uSpotShadowMap0"), 3);
        glUniform1i(p->Uniform("uSpotShadowMap1"), 4);
        glUniformMatrix4fv(p->Uniform("uSpotShadowMatrix"), kMaxSpotShadows, GL_FALSE,
                           glm::value_ptr(f.spotShadowMatrix[0]));
        // Size of one texel in texture coordinates, 1/2048 for the sun's map. Before the map
        // exists its size is 0, and the test avoids the division.
        float texel = shadowMap_.size() ? 1.f / static_cast<float>(shadowMap_.size()) : 0.f;
        glUniform2f(p->Uniform("uShadowTexel"), texel, texel);
    }
    return p;
}

// Deletes GL objects, so the context that made them must still be current.
SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
}

// Finds or creates the GPU copy of a mesh. The buffers are filled once per address, so later edits
// to the same MeshData would not show. Callers keep the returned pointers while they upload
// further meshes, so meshes_ must be a container that does not move its elements.
SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<const MeshData>& m) {
    auto it = meshes_.find(m.get());
    if (it != meshes_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    GpuMesh g;
    // Holding a share of the data keeps its address from being reused by another mesh, which would
    // otherwise find this entry under the same key.
    g.data = m;
    g.lastUsed = frame_;
    std::vector<Vec4> tangents = ComputeTangents(*m);
    std::vector<float> v;
    v.reserve(m->positions.size() * 12);
    for (size_t i = 0; i < m->positions.size(); ++i) {
        Vec3 n = i < m->normals.size() ? m->normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2(0);
        const Vec4& t = tangents[i];
        // Twelve floats per vertex: position 3, normal 3, uv 2, tangent 4. MeshVertexLayout must
        // describe the same order. Missing normals point up and missing uvs are zero.
        v.insert(v.end(), {m->positions[i].x, m->positions[i].y, m->positions[i].z, n.x, n.y, n.z, uv.x, uv.y,
                           t.x, t.y, t.z, t.w});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(float), v.data(), GL_STATIC_DRAW);
    // The vertex array records the index buffer binding, so this must happen while g.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m->indices.size() * sizeof(uint32_t), m->indices.data(),
                 GL_STATIC_DRAW);
    MeshVertexLayout();
    glBindVertexArray(0);
    return &meshes_.emplace(m.get(), std::move(g)).first->second;
}

void SceneRenderer::CollectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Drops a mesh that went over 600 passes without an Upload and whose data nobody but this
        // cache still holds. A mesh that is merely out of view keeps its buffers, since its
        // renderer still shares the data. Entries used in the current pass have an age of 0 and
        // cannot be removed.
        if (frame_ - it->second.lastUsed > 600 && it->second.data.use_count() == 1) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::GatherLights(const RenderView& view) {
    const RenderSettings* rs = RenderSettings::Current();
    RenderSettings defaults;
    if (!rs) rs = &defaults;

    // The strongest directional light lights everything; the others fill the per-object lists.
    const Light* sun = nullptr;
    lights_.clear();
    for (const Light* l : RenderList<Light>::All()) {
        if (l->intensity <= 0) continue;
        if (l->type == LightType::Directional) {
            // On equal intensity the first light stays the sun. The weaker directional lights are
            // dropped, because the continue is reached either way.
            if (!sun || l->intensity > sun->intensity) sun = l;
            continue;
        }
        GpuLight g;
        // The floor keeps 1 / range² finite for a range of zero. A range of 10 stores 0.01 in
        // posRange.w.
        float range = std::max(l->range, 1e-3f);
        g.range = range;
        g.posRange = Vec4(l->transform().position(), 1 / (range * range));
        // Point lights pass the spot factor at full strength.
        float outer = -3, invSpan = 1;
        if (l->type == LightType::Spot) {
            // The cone fades between 80 % and 100 % of its half angle. For a spotAngle of 60,
            // outer is cos 30° = 0.866, inner is cos 24° = 0.914 and invSpan about 21. The floor
            // of 1e-4 covers a cone so narrow that both cosines meet.
            outer = std::cos(l->spotAngle * 0.5f * math::kDeg2Rad);
            float inner = std::cos(l->spotAngle * 0.4f * math::kDeg2Rad);
            invSpan = 1 / std::max(inner - outer, 1e-4f);
        }
        g.color =
            Vec4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, outer);
        g.spot = Vec4(l->transform().forward(), invSpan);
        g.light = l;
        lights_.push_back(g);
    }
    sun_ = sun;
    // The strongest spot lights that ask for shadows get the shadow maps there are.
    spotShadowLights_.clear();
    if (view.shadows && quality_.spotShadows()) {
        for (const GpuLight& g : lights_)
            if (g.light->type == LightType::Spot && g.light->shadows) spotShadowLights_.push_back(g.light);
        // A light's place in this list is its slot: it selects the map, the matrix and the held
        // state. The stable sort keeps lights of equal intensity in list order; two lights trading
        // slots would force both maps to be redrawn.
        std::stable_sort(spotShadowLights_.begin(), spotShadowLights_.end(),
                         [](const Light* a, const Light* b) { return a->intensity > b->intensity; });
        if (spotShadowLights_.size() > size_t(kMaxSpotShadows)) spotShadowLights_.resize(kMaxSpotShadows);
    }
    FrameUniforms& f = frameUniforms_;
    f.viewProjection = view.viewProjection();
    f.ambient = Vec3(rs->ambientColor.r, rs->ambientColor.g, rs->ambientColor.b);
    f.cameraPosition = view.position;
    f.fogColor = Vec4(rs->fogColor.r, rs->fogColor.g, rs->fogColor.b, rs->fog ? 1.f : 0.f);
    f.fogRange = Vec2(rs->fogStart, rs->EffectiveFogEnd(view.farClip));
    f.sunDirection = Vec3(0, 1, 0);
    f.sunColor = Vec3(0);
    // Cleared for each pass; RenderShadowMap sets it again once its matrix is ready. Without the
    // reset a pass without sun shadows would go on reading an old map.
    f.shadows = false;
    if (sun) {
        // Points from the surface towards the sun, against the direction in which the light
        // travels.
        f.sunDirection = -sun->transform().forward();
        f.sunColor = Vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    }
    // Other code may have bound its own program since the last pass, so the first lit draw must
    // bind again.
    current_ = nullptr;
}

// Places the sun's map around a point ahead of the camera and lets DrawShadowCasters bring it up
// to date. Needs a sun; Render checks that first.
void SceneRenderer::RenderShadowMap(const RenderView& view) {
    constexpr int kSize = 2048;
    // Metres of the level around the map's centre that cast and take shadows: ahead of the camera, where
    // the map's centre moves in steps of a few metres so that a turning or walking player redraws it
    // every few steps, not every frame.
    constexpr float kRadius = 26;
    constexpr int kStepTexels = 118;
    if (!shadowMapUsable_ || !shadowMap_.Ensure(kSize)) {
        // A failed allocation turns off sun and spot shadows together, and later passes return
        // here without trying again.
        shadowMapUsable_ = false;
        return;
    }
    Vec3 dir = glm::normalize(sun_->transform().forward());
    Mat4 inv = glm::inverse(view.view);
    // The third column of the inverse view is the camera's forward axis in world space.
    Vec3 ahead = glm::normalize(Vec3(inv[2]));
    Vec3 center = view.position + ahead * (kRadius * 0.5f);
    // A light shining almost straight down would be parallel to the Y axis and leave lookAtLH
    // without a sideways direction.
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The light looks from the world origin, not from the camera, so the grid used for rounding
    // below stays fixed in the world while the player moves.
    Mat4 lightView = glm::lookAtLH(Vec3(0), dir, up);
    // Whole steps of whole texels: a shadow edge that slides with the camera shimmers.
    Vec3 c = Vec3(lightView * Vec4(center, 1));
    // 52 m over 2048 texels is about 2.5 cm a texel, and 118 of them make a step of about 3 m. A
    // centre at x = 7.4 is 2.47 steps, rounds to 2 and lands on 5.99.
    const float step = 2 * kRadius / kSize * kStepTexels;
    c.x = std::round(c.x / step) * step;
    c.y = std::round(c.y / step) * step;
    // Depth is rounded as well, though it moves no shadow edge: DrawShadowCasters compares the
    // matrix byte for byte, and any drift in z would redraw the whole map.
    c.z = std::round(c.z / step) * step;
    Mat4 proj =
        glm::orthoLH_NO(c.x - kRadius, c.x + kRadius, c.y - kRadius, c.y + kRadius, c.z - 80, c.z + 80);
    Mat4 lightVp = proj * lightView;
    // Maps the light's -1..1 range to texture coordinates and depths of 0..1: -1 becomes 0, and 1
    // becomes 1.
    const Mat4 toTexture(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
    frameUniforms_.shadowMatrix = toTexture * lightVp;
    frameUniforms_.shadows = true;

    DrawShadowCasters(shadowMap_, lightVp, shadowHeld_);
}

// Does for one spot light what RenderShadowMap does for the sun, with a perspective map. The
// matrix is written even if the cached map needs no drawing, because the lit shaders need it in
// either case.
void SceneRenderer::RenderSpotShadow(int slot, const Light& light) {
    constexpr int kSize = 1024;
    DepthTarget& map = spotShadowMaps_[slot];
    if (!shadowMapUsable_ || !map.Ensure(kSize)) {
        shadowMapUsable_ = false;
        return;
    }
    Vec3 pos = light.transform().position(), dir = glm::normalize(light.transform().forward());
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // A cone of 60 degrees gets a map of 64. The upper limit keeps the projection well short of
    // 180 degrees, where its tangent has no finite value.
    float fov = std::clamp(light.spotAngle + 4, 1.f, 170.f);  // a little wider: the cone's edge is filtered
    Mat4 lightVp = glm::perspectiveLH_NO(fov * math::kDeg2Rad, 1.f, 0.05f, std::max(light.range, 0.1f)) *
                   glm::lookAtLH(pos, pos + dir, up);
    const Mat4 toTexture(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
    frameUniforms_.spotShadowMatrix[slot] = toTexture * lightVp;
    DrawShadowCasters(map, lightVp, spotShadowHeld_[slot]);
}

// Brings one shadow map up to date with as little drawing as possible. It lists the casters in the
// light's view, compares them with those recorded at the last call, and redraws nothing, a
// rectangle around the changes, or the whole map. The matrix passed in must be the one the lit
// shaders will use for this map.
void SceneRenderer::DrawShadowCasters(DepthTarget& map, const Mat4& lightVp, ShadowCache& held) {
    shadowCasters_.clear();
    Frustum frustum(lightVp);
    for (const MeshRenderer* r : RenderList<MeshRenderer>::All()) {
        if (!r->castShadows) continue;
        auto data = r->meshData();
        if (!data || data->indices.empty()) continue;
        MeshBounds b = r->worldBounds();
        if (!frustum.Visible(b)) continue;
        // See-through surfaces let the light through.
        bool opaque = false;
        // One opaque material is enough for the whole mesh to cast, since the draw below takes all
        // its indices without regard to submeshes.
        for (size_t s = 0; s < r->materialCount() && !opaque; ++s) opaque = !IsTransparent(r->GetMaterial(s));
        if (!opaque) continue;
        Caster c{r, Upload(data), r->transform().localToWorldMatrix(), 0, LightRect(lightVp, b)};
        const MeshData* mesh = data.get();
        // The key changes when the renderer moves, turns, scales or swaps its mesh. A caster that
        // fades to transparent never gets this far and so counts as gone.
        c.key = HashBytes(HashBytes(kFnvBasis, &c.model, sizeof c.model), &mesh, sizeof mesh);
        shadowCasters_.push_back(c);
    }
    // What changed since the map was drawn: the light's view (all of it), or casters that moved,
    // appeared or went (where they were and where they are). The level's walls mostly stand still
    // while a pickup spins or an enemy walks.
    uint64_t view = HashBytes(kFnvBasis, &lightVp, sizeof lightVp);
    // Another texture means the map was created anew and holds none of the earlier depths.
    bool all = view != held.view || map.texture() != held.texture;
    // An empty rectangle, with its minimum above its maximum, so that the first grow replaces it
    // entirely. If nothing grows it, the test further down sees no change.
    Vec4 dirty(2, 2, -2, -2);
    auto grow = [&](const Vec4& r) {
        dirty = Vec4(std::min(dirty.x, r.x), std::min(dirty.y, r.y), std::max(dirty.z, r.z), std::max(dirty.w, r.w));
    };
    std::unordered_map<const MeshRenderer*, ShadowCache::Held> now;
    now.reserve(shadowCasters_.size());
    for (const Caster& c : shadowCasters_) now[c.renderer] = {c.key, c.rect};
    if (!all) {
        for (const auto& [r, h] : now) {
            auto it = held.casters.find(r);
            if (it == held.casters.end()) {
                grow(h.rect);
            } else if (it->second.key != h.key) {
                // Both places need drawing: the new one to gain the shadow, the old one to lose it
                // and show again what stood behind.
                grow(h.rect);
                grow(it->second.rect);
            }
        }
        for (const auto& [r, h] : held.casters)
            if (!now.count(r)) grow(h.rect);
    }
    // Recorded before the early return, which is correct because an unchanged map already matches
    // these casters.
    held.view = view;
    held.texture = map.texture();
    held.casters = std::move(now);
    if (!all && (dirty.x >= dirty.z || dirty.y >= dirty.w)) return;
    // A large change is as cheap drawn whole.
    if (!all && (dirty.z - dirty.x) * (dirty.w - dirty.y) > 0.4f * 4) all = true;

    const int size = map.size();
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer());
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    if (!all) {
        // Whole texels around the change, and one more each side for the filtered lookups.
        auto texel = [&](float v) { return (v * 0.5f + 0.5f) * static_cast<float>(size); };
        // On a 2048 map a left edge of -0.5 is texel 512, and x0 becomes 510. The limits 0 and
        // size keep the rectangle on the map.
        int x0 = std::max(static_cast<int>(std::floor(texel(dirty.x))) - 2, 0);
        int y0 = std::max(static_cast<int>(std::floor(texel(dirty.y))) - 2, 0);
        int x1 = std::min(static_cast<int>(std::ceil(texel(dirty.z))) + 2, size);
        int y1 = std::min(static_cast<int>(std::ceil(texel(dirty.w))) + 2, size);
        glEnable(GL_SCISSOR_TEST);
        // The scissor also confines the glClear below, which is what preserves the depths outside
        // the rectangle.
        glScissor(x0, y0, x1 - x0, y1 - y0);
        float to = 2.f / static_cast<float>(size);
        // Takes the widened rectangle back to -1..1, so that x0 = 510 gives about -0.502. Casters
        // touching only the margin must be drawn too, since their depths there are about to be
        // cleared.
        dirty = Vec4(x0 * to - 1, y0 * to - 1, x1 * to - 1, y1 * to - 1);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // thin walls and quads shade from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that a lit surface does not shadow
    // itself in stripes through rounding.
    glPolygonOffset(2.f, 4.f);
    depth_.Use();
    glUniformMatrix4fv(depth_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(lightVp));
    for (const Caster& c : shadowCasters_) {
        if (!all && (c.rect.z < dirty.x || c.rect.x > dirty.z || c.rect.w < dirty.y || c.rect.y > dirty.w))
            continue;
        glUniformMatrix4fv(depth_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(c.model));
        glBindVertexArray(c.mesh->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.mesh->data->indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        ++stats_.shadowDrawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Returns to the target that Render noted. The viewport and culling still hold the shadow
    // settings here; Render sets both again before the scene.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glBindVertexArray(0);
    current_ = nullptr;
}

// Draws one view into the currently bound framebuffer. Each call counts as a new frame_, so two
// views in one displayed frame each send their own uniforms and age the mesh cache twice.
void SceneRenderer::Render(const RenderView& view) {
    stats_ = {};
    ++frame_;
    if (!ok_) return;
    GatherLights(view);
    bool sunShadows = sun_ && sun_->shadows && view.shadows && quality_.sunShadows();
    if (sunShadows || !spotShadowLights_.empty()) {
        GLint bound = 0;
        // The caller may be drawing into a texture, so the bound target is asked for instead of
        // assuming the window.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        drawFramebuffer_ = static_cast<GLuint>(bound);
        if (sunShadows) RenderShadowMap(view);
        for (size_t i = 0; i < spotShadowLights_.size(); ++i)
            RenderSpotShadow(static_cast<int>(i), *spotShadowLights_[i]);
        // With an empty list DrawItem selects no spot shadow variant and nothing reads the missing
        // maps.
        if (!shadowMapUsable_) spotShadowLights_.clear();
    }
    glViewport(view.x, view.y, view.width, view.height);
    // glClear ignores the viewport; the scissor keeps it from wiping other views that share the
    // target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    GLbitfield clear = 0;
    if (view.clearColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    // Depth clears obey the depth mask, so it must be on even if earlier drawing left it off.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    Frustum frustum(view.viewProjection());
    opaque_.clear();
    transparent_.clear();
    for (const MeshRenderer* r : RenderList<MeshRenderer>::All()) {
        if (!LayerVisible(*r, view.cullingMask)) continue;
        auto data = r->meshData();
        if (!data || data->indices.empty()) continue;
        MeshBounds b = r->worldBounds();
        if (!frustum.Visible(b)) {
            ++stats_.culled;
            continue;
        }
        GpuMesh* g = Upload(data);
        Mat4 model = r->transform().localToWorldMatrix();
        float dist = glm::length(b.center() - view.position);
        // A mesh without submeshes is drawn as a single one that spans all its indices.
        size_t subCount = std::max<size_t>(data->subMeshes.size(), 1);
        for (size_t s = 0; s < subCount; ++s) {
            MeshData::SubMesh sub = s < data->subMeshes.size()
                                        ? data->subMeshes[s]
                                        : MeshData::SubMesh{0, static_cast<uint32_t>(data->indices.size())};
            // Surplus submeshes share the last material: with three submeshes and two materials,
            // the third uses material 1.
            const Material& mat = r->GetMaterial(std::min(s, r->materialCount() - 1));
            Item item{r, g, &mat, sub, model, dist, b};
            (IsTransparent(mat) ? transparent_ : opaque_).push_back(item);
        }
    }
    // Front to back saves shading hidden pixels; transparent surfaces blend back to front.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // outward triangles turn clockwise on screen in a left-handed view
    glDisable(GL_BLEND);
    if (frameUniforms_.shadows) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    }
    for (size_t i = 0; i < spotShadowLights_.size(); ++i) {
        glActiveTexture(GL_TEXTURE3 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, spotShadowMaps_[i].texture());
    }
    // DrawItem binds the colour texture without choosing a unit, so unit 0 must be active again
    // after the shadow maps.
    glActiveTexture(GL_TEXTURE0);
    for (const Item& it : opaque_) DrawItem(it, view);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against opaque depth but write none, so they do not
    // cut holes into what is blended after them.
    glDepthMask(GL_FALSE);
    for (const Item& it : transparent_) DrawItem(it, view);
    // Must come while blending is on and depth writes are off, because DrawParticles sets neither.
    DrawParticles(view);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    stats_.drawCalls += stats_.shadowDrawCalls;
}

// Draws one submesh: picks its lights, derives the shader variant from material and shadows, then
// sends the uniforms that differ per object.
void SceneRenderer::DrawItem(const Item& it, const RenderView&) {
    const Material& m = *it.material;
    std::string tex = Materials::TexturePath(m);
    // Normal maps are looked up only for textured materials, so an untextured one gets the variant
    // without.
    std::string normals = tex.empty() ? std::string() : Materials::NormalMapPath(m);
    // The lights that reach this object, strongest first.
    chosen_.clear();
    for (size_t i = 0; i < lights_.size(); ++i) {
        const GpuLight& l = lights_[i];
        if (DistanceToBox(Vec3(l.posRange), it.bounds) < l.range) chosen_.push_back(static_cast<int>(i));
    }
    // Up to kMaxLights the lights stay in the order of lights_; only a longer list is ranked and
    // cut. The cut also keeps the fixed arrays below within bounds.
    if (chosen_.size() > size_t(shaders::kMaxLights)) {
        Vec3 c = it.bounds.center();
        auto strength = [&](int i) {
            const GpuLight& l = lights_[i];
            // x is the distance as a share of the range. Brightness is divided by 7.25 at half the
            // range and by 26 at its edge, so a dim light close by can outrank a bright one far
            // off.
            float x = glm::length(Vec3(l.posRange) - c) / l.range;
            return (l.color.x + l.color.y + l.color.z) / (1 + 25 * x * x);
        };
        std::partial_sort(chosen_.begin(), chosen_.begin() + shaders::kMaxLights, chosen_.end(),
                          [&](int a, int b) { return strength(a) > strength(b); });
        chosen_.resize(shaders::kMaxLights);
    }
    // Which of the chosen lights cast the shadows in the spot shadow maps.
    int spotShadow[kMaxSpotShadows] = {-1, -1};
    for (size_t i = 0; i < chosen_.size(); ++i)
        for (size_t k = 0; k < spotShadowLights_.size(); ++k)
            if (lights_[chosen_[i]].light == spotShadowLights_[k]) spotShadow[k] = static_cast<int>(i);
    bool spotShadows = spotShadow[0] >= 0 || spotShadow[1] >= 0;
    int bits = (spotShadows ? kSpotShadows : 0) | (tex.empty() ? 0 : kTextured) |
               (m.dissolveAmount() > 0 ? kDissolve : 0) | (normals.empty() ? 0 : kNormalMap) |
               (frameUniforms_.shadows ? kShadows : 0);
    Program* variant = UseVariant(bits);
    if (!variant) return;
    Program& p = *variant;
    glUniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
    // The inverse transpose keeps normals at right angles to surfaces under uneven scaling: a
    // model stretched by 2 along x scales the normals' x by 0.5.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(it.model)));
    glUniformMatrix3fv(p.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(p.Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3fv(p.Uniform("uEmissive"), 1, glm::value_ptr(m.emissive));
    glUniform1f(p.Uniform("uEmissiveTexture"), m.emissiveTexture && !tex.empty() ? 1.f : 0.f);
    glUniform1f(p.Uniform("uDissolve"), m.dissolveAmount());
    glUniform1f(p.Uniform("uTiling"), m.tiling);
    glUniform1f(p.Uniform("uWorldUv"), m.worldAligned ? 1.f : 0.f);
    if (m.tiling > 0) {
        // The lengths of the model's axes are its world scale, whatever its rotation.
        Vec3 scale(glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[1])),
                   glm::length(Vec3(it.model[2])));
        glUniform3fv(p.Uniform("uScale"), 1, glm::value_ptr(scale));
    }
    if (!normals.empty()) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(normals).id);
        glActiveTexture(GL_TEXTURE0);
    }
    if (!tex.empty()) glBindTexture(GL_TEXTURE_2D, textures_.Get(tex).id);

    Vec4 pos[shaders::kMaxLights], col[shaders::kMaxLights], spot[shaders::kMaxLights];
    for (size_t i = 0; i < chosen_.size(); ++i) {
        pos[i] = lights_[chosen_[i]].posRange;
        col[i] = lights_[chosen_[i]].color;
        spot[i] = lights_[chosen_[i]].spot;
    }
    GLsizei n = static_cast<GLsizei>(chosen_.size());
    glUniform1i(p.Uniform("uLightCount"), n);
    if (spotShadows) glUniform2i(p.Uniform("uSpotShadowLight"), spotShadow[0], spotShadow[1]);
    // With no lights the arrays hold no set values, and the count of 0 has already been sent.
    if (n) {
        glUniform4fv(p.Uniform("uLightPosRange"), n, glm::value_ptr(pos[0]));
        glUniform4fv(p.Uniform("uLightColor"), n, glm::value_ptr(col[0]));
        glUniform4fv(p.Uniform("uLightSpot"), n, glm::value_ptr(spot[0]));
    }
    // Flat shapes (quads, planes) are seen from both sides.
    bool twoSided = it.mesh->data->name == "quad" || it.mesh->data->name == "plane";
    if (twoSided) glDisable(GL_CULL_FACE);
    glBindVertexArray(it.mesh->vao);
    // The last argument is a byte offset into the index buffer: a firstIndex of 36 starts at byte
    // 144.
    glDrawElements(GL_TRIANGLES, it.sub.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(it.sub.firstIndex) * sizeof(uint32_t)));
    if (twoSided) glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
    stats_.triangles += it.sub.indexCount / 3;
}

// Builds camera-facing quads on the CPU and draws each system with one call. Systems go in list
// order and their particles unsorted.
void SceneRenderer::DrawParticles(const RenderView& view) {
    const auto& systems = RenderList<ParticleSystem>::All();
    if (systems.empty()) return;
    const RenderSettings* rs = RenderSettings::Current();
    RenderSettings defaults;
    if (!rs) rs = &defaults;
    Program& p = particles_;
    p.Use();
    glUniformMatrix4fv(p.Uniform("uTransform"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    glUniform3fv(p.Uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
    glUniform4f(p.Uniform("uFogColor"), rs->fogColor.r, rs->fogColor.g, rs->fogColor.b, rs->fog ? 1.f : 0.f);
    glUniform2f(p.Uniform("uFogRange"), rs->fogStart, rs->EffectiveFogEnd(view.farClip));
    // Billboards face the camera: its right and up axes in world space.
    Mat4 inv = glm::inverse(view.view);
    // The inverse view's first two columns are the camera's right and up axes.
    Vec3 right = Vec3(inv[0]), up = Vec3(inv[1]);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    for (const ParticleSystem* ps : systems) {
        // Unlike LayerVisible, this clamps: a system on layer 40 follows bit 31 instead of always
        // showing.
        if (ps->particles().empty() || !(view.cullingMask >> std::clamp(ps->gameObject().layer, 0, 31) & 1u))
            continue;
        particleVerts_.clear();
        // Fewer particles on a slower machine: every stride-th one by emission (the same ones from
        // frame to frame as others die), a little larger to keep the cloud.
        const uint32_t stride = static_cast<uint32_t>(quality_.particleStride());
        // A stride of 4 enlarges particles by 2 * 0.75 = 1.5, which makes up for part of the lost
        // area; a stride of 1 leaves them as they are.
        const float grow = stride > 1 ? std::sqrt(static_cast<float>(stride)) * 0.75f : 1.f;
        int drawn = 0;
        for (const Particle& q : ps->particles()) {
            if (q.serial % stride != 0) continue;
            ++drawn;
            Color c = ps->ColorAt(q);
            float h = ps->SizeAt(q) * 0.5f * grow;
            Vec3 across = right * h, along = up * h, centre = q.position;
            if (ps->stretch > 0) {
                // A streak along the travel as seen from the camera, trailing behind the particle.
                Vec3 eye = glm::normalize(q.position - view.position);
                // Removes the motion towards or away from the camera, which cannot be seen as a
                // streak.
                Vec3 v = q.velocity - eye * glm::dot(q.velocity, eye);
                float speed = glm::length(v);
                // A particle flying straight at the camera has no direction on screen; it stays a
                // plain billboard, and the division by zero is avoided.
                if (speed > 1e-4f) {
                    Vec3 dir = v / speed;
                    float length = speed * ps->stretch;
                    // With speed 10, stretch 0.05 and h 0.1, the length is 0.5, the half extent
                    // 0.35, and the centre moves back by 0.25. The quad then reaches from 0.1
                    // ahead of the particle to 0.6 behind it.
                    along = dir * (h + length * 0.5f);
                    across = glm::normalize(glm::cross(eye, dir)) * h;
                    centre -= dir * (length * 0.5f);
                }
            }
            Vec3 corners[4] = {centre - across - along, centre + across - along, centre + across + along,
                               centre - across + along};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Two triangles per quad, nine floats per vertex: position 3, uv 2, colour 4.
            // ColoredVertexLayout and the division by 9 below depend on that count.
            for (int k : {0, 1, 2, 0, 2, 3})
                particleVerts_.insert(particleVerts_.end(), {corners[k].x, corners[k].y, corners[k].z,
                                                             uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
        }
        // Each system replaces the buffer's whole contents; draws already issued keep the data
        // they were given.
        glBufferData(GL_ARRAY_BUFFER, particleVerts_.size() * sizeof(float), particleVerts_.data(),
                     GL_STREAM_DRAW);
        glUniform1f(p.Uniform("uAdditive"), ps->additive ? 1.f : 0.f);
        if (ps->additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts_.size() / 9));
        ++stats_.drawCalls;
        stats_.particles += drawn;
    }
    // Puts back the blending and culling that Render set, and clears current_ because the particle
    // program is now bound.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    current_ = nullptr;
}

}  // namespace ash::sdl
