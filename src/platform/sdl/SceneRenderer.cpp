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

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Visible(const Bounds& b) const {
        Vec3 c = b.center(), e = b.extents();
        for (const Vec4& p : planes) {
            float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

bool IsTransparent(const Material& m) {
    return m.transparent || m.color.a < 0.999f;
}

float DistanceToBox(const Vec3& p, const Bounds& b) {
    Vec3 q = glm::clamp(p, b.min, b.max);
    return glm::length(q - p);
}

bool LayerVisible(const MeshRenderer& r, uint32_t mask) {
    int layer = r.gameObject().layer;
    return layer < 0 || layer > 31 || (mask >> layer) & 1u;
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, bool gles) : textures_(textures), gles_(gles) {
    // Each feature a shader does without is work the software rasteriser saves on every pixel.
    const char* defines[4] = {"", "#define TEXTURED 1\n", "#define DISSOLVE 1\n",
                              "#define TEXTURED 1\n#define DISSOLVE 1\n"};
    for (int i = 0; i < 4; ++i)
        if (!lit_[i].Build(shaders::kLitVertex, shaders::kLitFragment, gles, error_, defines[i])) {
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

SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
}

SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<const MeshData>& m) {
    auto it = meshes_.find(m.get());
    if (it != meshes_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    GpuMesh g;
    g.data = m;
    g.lastUsed = frame_;
    std::vector<float> v;
    v.reserve(m->positions.size() * 8);
    for (size_t i = 0; i < m->positions.size(); ++i) {
        Vec3 n = i < m->normals.size() ? m->normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2(0);
        v.insert(v.end(),
                 {m->positions[i].x, m->positions[i].y, m->positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, v.size() * sizeof(float), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m->indices.size() * sizeof(uint32_t), m->indices.data(),
                 GL_STATIC_DRAW);
    MeshVertexLayout();
    glBindVertexArray(0);
    return &meshes_.emplace(m.get(), std::move(g)).first->second;
}

void SceneRenderer::CollectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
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

void SceneRenderer::SetFrameUniforms(const RenderView& view) {
    const RenderSettings* rs = RenderSettings::Current();
    RenderSettings defaults;
    if (!rs) rs = &defaults;

    // The strongest directional light lights everything; the others fill the per-object lists.
    const Light* sun = nullptr;
    lights_.clear();
    for (const Light* l : RenderList<Light>::All()) {
        if (l->intensity <= 0) continue;
        if (l->type == LightType::Directional) {
            if (!sun || l->intensity > sun->intensity) sun = l;
            continue;
        }
        GpuLight g;
        float range = std::max(l->range, 1e-3f);
        g.range = range;
        g.posRange = Vec4(l->transform().position(), 1 / (range * range));
        // Point lights pass the spot factor at full strength.
        float outer = -3, invSpan = 1;
        if (l->type == LightType::Spot) {
            outer = std::cos(l->spotAngle * 0.5f * math::kDeg2Rad);
            float inner = std::cos(l->spotAngle * 0.4f * math::kDeg2Rad);
            invSpan = 1 / std::max(inner - outer, 1e-4f);
        }
        g.color =
            Vec4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, outer);
        g.spot = Vec4(l->transform().forward(), invSpan);
        lights_.push_back(g);
    }
    Vec3 sunDir(0, 1, 0), sunColor(0);
    if (sun) {
        sunDir = -sun->transform().forward();
        sunColor = Vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    }
    for (Program* p : {&lit_[0], &lit_[1], &lit_[2], &lit_[3]}) {
        p->Use();
        glUniformMatrix4fv(p->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
        glUniform3f(p->Uniform("uAmbient"), rs->ambientColor.r, rs->ambientColor.g, rs->ambientColor.b);
        glUniform3fv(p->Uniform("uCameraPosition"), 1, glm::value_ptr(view.position));
        glUniform4f(p->Uniform("uFogColor"), rs->fogColor.r, rs->fogColor.g, rs->fogColor.b,
                    rs->fog ? 1.f : 0.f);
        glUniform2f(p->Uniform("uFogRange"), rs->fogStart, rs->EffectiveFogEnd(view.farClip));
        glUniform1i(p->Uniform("uTexture"), 0);
        glUniform3fv(p->Uniform("uDirDirection"), 1, glm::value_ptr(sunDir));
        glUniform3fv(p->Uniform("uDirColor"), 1, glm::value_ptr(sunColor));
    }
    current_ = nullptr;
}

void SceneRenderer::Render(const RenderView& view) {
    stats_ = {};
    ++frame_;
    if (!ok_) return;
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    GLbitfield clear = 0;
    if (view.clearColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    SetFrameUniforms(view);
    Frustum frustum(view.viewProjection());
    opaque_.clear();
    transparent_.clear();
    for (const MeshRenderer* r : RenderList<MeshRenderer>::All()) {
        if (!LayerVisible(*r, view.cullingMask)) continue;
        auto data = r->meshData();
        if (!data || data->indices.empty()) continue;
        Bounds b = r->worldBounds();
        if (!frustum.Visible(b)) {
            ++stats_.culled;
            continue;
        }
        GpuMesh* g = Upload(data);
        Mat4 model = r->transform().localToWorldMatrix();
        float dist = glm::length(b.center() - view.position);
        size_t subCount = std::max<size_t>(data->subMeshes.size(), 1);
        for (size_t s = 0; s < subCount; ++s) {
            MeshData::SubMesh sub = s < data->subMeshes.size()
                                        ? data->subMeshes[s]
                                        : MeshData::SubMesh{0, static_cast<uint32_t>(data->indices.size())};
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
    glActiveTexture(GL_TEXTURE0);
    for (const Item& it : opaque_) DrawItem(it, view);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& it : transparent_) DrawItem(it, view);
    DrawParticles(view);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void SceneRenderer::DrawItem(const Item& it, const RenderView&) {
    const Material& m = *it.material;
    std::string tex = Materials::TexturePath(m);
    Program* want = &lit_[(tex.empty() ? 0 : 1) | (m.dissolveAmount() > 0 ? 2 : 0)];
    if (want != current_) {
        current_ = want;
        current_->Use();
    }
    Program& p = *current_;
    glUniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(it.model)));
    glUniformMatrix3fv(p.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(p.Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3fv(p.Uniform("uEmissive"), 1, glm::value_ptr(m.emissive));
    glUniform1f(p.Uniform("uDissolve"), m.dissolveAmount());
    if (!tex.empty()) glBindTexture(GL_TEXTURE_2D, textures_.Get(tex).id);

    // The lights that reach this object, strongest first.
    chosen_.clear();
    for (size_t i = 0; i < lights_.size(); ++i) {
        const GpuLight& l = lights_[i];
        if (DistanceToBox(Vec3(l.posRange), it.bounds) < l.range) chosen_.push_back(static_cast<int>(i));
    }
    if (chosen_.size() > size_t(shaders::kMaxLights)) {
        Vec3 c = it.bounds.center();
        auto strength = [&](int i) {
            const GpuLight& l = lights_[i];
            float x = glm::length(Vec3(l.posRange) - c) / l.range;
            return (l.color.x + l.color.y + l.color.z) / (1 + 25 * x * x);
        };
        std::partial_sort(chosen_.begin(), chosen_.begin() + shaders::kMaxLights, chosen_.end(),
                          [&](int a, int b) { return strength(a) > strength(b); });
        chosen_.resize(shaders::kMaxLights);
    }
    Vec4 pos[shaders::kMaxLights], col[shaders::kMaxLights], spot[shaders::kMaxLights];
    for (size_t i = 0; i < chosen_.size(); ++i) {
        pos[i] = lights_[chosen_[i]].posRange;
        col[i] = lights_[chosen_[i]].color;
        spot[i] = lights_[chosen_[i]].spot;
    }
    GLsizei n = static_cast<GLsizei>(chosen_.size());
    glUniform1i(p.Uniform("uLightCount"), n);
    if (n) {
        glUniform4fv(p.Uniform("uLightPosRange"), n, glm::value_ptr(pos[0]));
        glUniform4fv(p.Uniform("uLightColor"), n, glm::value_ptr(col[0]));
        glUniform4fv(p.Uniform("uLightSpot"), n, glm::value_ptr(spot[0]));
    }
    // Flat shapes (quads, planes) are seen from both sides.
    bool twoSided = it.mesh->data->name == "quad" || it.mesh->data->name == "plane";
    if (twoSided) glDisable(GL_CULL_FACE);
    glBindVertexArray(it.mesh->vao);
    glDrawElements(GL_TRIANGLES, it.sub.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(it.sub.firstIndex) * sizeof(uint32_t)));
    if (twoSided) glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
    stats_.triangles += it.sub.indexCount / 3;
}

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
    Vec3 right = Vec3(inv[0]), up = Vec3(inv[1]);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    for (const ParticleSystem* ps : systems) {
        if (ps->particles().empty() || !(view.cullingMask >> std::clamp(ps->gameObject().layer, 0, 31) & 1u))
            continue;
        particleVerts_.clear();
        for (const Particle& q : ps->particles()) {
            Color c = ps->ColorAt(q);
            float h = ps->SizeAt(q) * 0.5f;
            Vec3 corners[4] = {q.position - right * h - up * h, q.position + right * h - up * h,
                               q.position + right * h + up * h, q.position - right * h + up * h};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3})
                particleVerts_.insert(particleVerts_.end(), {corners[k].x, corners[k].y, corners[k].z,
                                                             uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
        }
        glBufferData(GL_ARRAY_BUFFER, particleVerts_.size() * sizeof(float), particleVerts_.data(),
                     GL_STREAM_DRAW);
        glUniform1f(p.Uniform("uAdditive"), ps->additive ? 1.f : 0.f);
        if (ps->additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts_.size() / 9));
        ++stats_.drawCalls;
        stats_.particles += ps->particleCount();
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    current_ = nullptr;
}

}  // namespace ash::sdl
