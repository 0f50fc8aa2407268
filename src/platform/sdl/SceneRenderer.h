#pragma once
// Draws the scene's mesh renderers, lights, fog and particles for one view into the bound target.
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/sdl/GlUtil.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ash {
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
};

class SceneRenderer {
  public:
    SceneRenderer(TextureCache& textures, bool gles);
    ~SceneRenderer();
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void Render(const RenderView& view);
    const RenderStats& stats() const { return stats_; }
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
        Bounds bounds;
    };
    GpuMesh* Upload(const std::shared_ptr<const MeshData>& m);
    void DrawItem(const Item& item, const RenderView& view);
    void DrawParticles(const RenderView& view);
    void SetFrameUniforms(const RenderView& view);

    TextureCache& textures_;
    bool gles_;
    bool ok_ = false;
    std::string error_;
    // Lit variants: bit 0 samples the material's texture, bit 1 cuts the dissolve pattern.
    Program lit_[4], particles_;
    Program* current_ = nullptr;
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
    };
    std::vector<GpuLight> lights_;
    std::vector<int> chosen_;
};

}  // namespace ash::sdl
