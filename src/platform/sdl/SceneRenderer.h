#pragma once
// Draws the scene's mesh renderers, lights, fog and particles for one view into the bound target.
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualityLevels.h"
#include "platform/sdl/GlUtil.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ash {
class Light;
class Material;
class MeshRenderer;
}  // namespace ash

namespace ash::sdl {

// One camera's view of the scene, in the engine's left-handed convention (+Z forward).
struct RenderView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position{0, 0, 0};
    float nearClip = 0.3f;
    float farClip = 1000;
    // Pixels of the target this view covers.
    int x = 0, y = 0, width = 0, height = 0;
    bool clearColor = true;
    bool clearDepth = true;
    Color background{0.35f, 0.45f, 0.6f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;  // object layers drawn
    bool shadows = true;                 // the directional light's shadows, when it casts them

    // A perspective camera at `position` with `rotation`; `fovY` in degrees.
    static RenderView Perspective(const Vec3& position, const Quat& rotation, float fovY, float aspect,
                                  float nearClip, float farClip);
    static RenderView Orthographic(const Vec3& position, const Quat& rotation, float halfHeight, float aspect,
                                   float nearClip, float farClip);
    Mat4 viewProjection() const { return projection * view; }
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;
    int particles = 0;
    int shadowDrawCalls = 0;
};

class SceneRenderer {
  public:
    SceneRenderer(TextureCache& textures, bool gles);
    ~SceneRenderer();
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void Render(const RenderView& view);
    const RenderStats& stats() const { return stats_; }
    // Which shadows and how many particles later views draw.
    void SetQuality(const QualityLevels& q) { quality_ = q; }
    const QualityLevels& quality() const { return quality_; }
    // Drops GPU copies of meshes that no renderer has used for a while.
    void CollectGarbage();

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::shared_ptr<const MeshData> data;  // keeps the key alive
        uint64_t lastUsed = 0;
    };
    struct Item {
        const MeshRenderer* renderer;
        const GpuMesh* mesh;
        const Material* material;
        MeshData::SubMesh sub;
        Mat4 model;
        float distance;
        MeshBounds bounds;
    };
    enum Variant {
        kTextured = 1,
        kDissolve = 2,
        kNormalMap = 4,
        kShadows = 8,
        kSpotShadows = 16,
        kVariants = 32
    };
    static constexpr int kMaxSpotShadows = 2;
    GpuMesh* Upload(const std::shared_ptr<const MeshData>& m);
    void DrawItem(const Item& item, const RenderView& view);
    void DrawParticles(const RenderView& view);
    void GatherLights(const RenderView& view);
    // The lit program with these features, built on first use, with this view's uniforms set.
    Program* UseVariant(int bits);
    void RenderShadowMap(const RenderView& view);
    void RenderSpotShadow(int slot, const Light& light);
    // What a shadow map holds: the light's view and each caster drawn into it, with the part of the map
    // it covers, so a frame redraws only where something changed.
    struct ShadowCache {
        struct Held {
            uint64_t key;  // mesh and matrix
            Vec4 rect;     // in the map's -1..1 coordinates: min x, min y, max x, max y
        };
        uint64_t view = 0;
        GLuint texture = 0;
        std::unordered_map<const MeshRenderer*, Held> casters;
    };
    // Brings `map` up to date with the casters `lightVp` sees: nothing when nothing changed, the
    // rectangle around what moved, appeared or went when little did, else all of it.
    void DrawShadowCasters(DepthTarget& map, const Mat4& lightVp, ShadowCache& held);

    TextureCache& textures_;
    bool gles_;
    QualityLevels quality_;
    bool ok_ = false;
    std::string error_;
    // Lit variants by their Variant bits; each feature a shader does without is work the software
    // rasteriser saves on every pixel.
    Program lit_[kVariants], particles_, depth_;
    bool built_[kVariants] = {}, failed_[kVariants] = {};
    uint64_t uniformsFrame_[kVariants] = {};
    Program* current_ = nullptr;
    // This view's frame uniforms, set on each variant the first time the view uses it.
    struct FrameUniforms {
        Mat4 viewProjection{1};
        Vec3 ambient{0}, cameraPosition{0}, sunDirection{0, 1, 0}, sunColor{0};
        Vec4 fogColor{0};
        Vec2 fogRange{0};
        Mat4 shadowMatrix{1};
        Mat4 spotShadowMatrix[kMaxSpotShadows] = {Mat4(1), Mat4(1)};
        bool shadows = false;
    } frameUniforms_;
    const Light* sun_ = nullptr;
    DepthTarget shadowMap_;
    bool shadowMapUsable_ = true;
    GLuint drawFramebuffer_ = 0;  // the target the view draws into, restored after the shadow pass
    struct Caster {
        const MeshRenderer* renderer;
        const GpuMesh* mesh;
        Mat4 model;
        uint64_t key;
        Vec4 rect;
    };
    std::vector<Caster> shadowCasters_;
    ShadowCache shadowHeld_;
    DepthTarget spotShadowMaps_[kMaxSpotShadows];
    ShadowCache spotShadowHeld_[kMaxSpotShadows];
    std::vector<const Light*> spotShadowLights_;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleVerts_;
    std::vector<Item> opaque_, transparent_;
    RenderStats stats_;
    uint64_t frame_ = 0;
    // Lights gathered for the current view.
    struct GpuLight {
        Vec4 posRange;
        Vec4 color;
        Vec4 spot;
        float range;
        const Light* light;
    };
    std::vector<GpuLight> lights_;
    std::vector<int> chosen_;
};

}  // namespace ash::sdl
