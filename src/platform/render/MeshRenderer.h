#pragma once
// Draws a mesh with one material per sub-mesh. `materials` names shared materials; the editor and
// effects work on instanced copies so the shared ones stay untouched.
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderList.h"

#include <memory>
#include <string>
#include <vector>

namespace ash {

class MeshRenderer : public Component {
  public:
    std::string mesh = "cube";           // a primitive name or a file under assets/meshes/
    std::vector<std::string> materials;  // names under assets/materials/
    bool castShadows = true;

    void OnEnable() override { RenderList<MeshRenderer>::Add(this); }
    void OnDisable() override { RenderList<MeshRenderer>::Remove(this); }
    ~MeshRenderer() override { RenderList<MeshRenderer>::Remove(this); }

    // What slot `i` draws with: its instanced copy when it has one, else the shared material.
    const Material& GetMaterial(size_t i) const;
    size_t materialCount() const;
    // The shared material of slot `i` (default material when the slot is empty).
    std::shared_ptr<const Material> sharedMaterial(size_t i) const;

    // Slot `i`'s own copy, made from the shared material on first use.
    Material* InstancedMaterial(size_t i = 0);
    // Gives every slot its own copy (the editor does this before tinting a selection).
    void InstanceMaterials();
    // Draws slot `i` with `m` until the shared materials are restored.
    void SetMaterial(size_t i, std::shared_ptr<Material> m);
    // Back to the shared materials named in `materials`.
    void RestoreSharedMaterials();
    bool hasInstancedMaterials() const;

    // Sets a float property on every slot's copy ("_DissolveAmount" fades the object out).
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;
    void SetDissolveAmount(float amount) { SetFloat(Material::kDissolveAmount, amount); }
    float dissolveAmount() const { return GetFloat(Material::kDissolveAmount); }
    void SetColor(const Color& c);

    // Null when the mesh cannot be had.
    std::shared_ptr<const MeshData> meshData() const;
    // Axis-aligned box around the mesh in world space.
    MeshBounds worldBounds() const;

  private:
    friend class RenderList<MeshRenderer>;
    void Resolve() const;
    size_t renderListIndex_ = RenderList<MeshRenderer>::kNone;
    mutable std::vector<std::string> resolvedNames_;
    mutable std::vector<std::shared_ptr<const Material>> shared_;
    mutable std::vector<std::shared_ptr<Material>> instances_;
    mutable std::string resolvedMesh_;
    mutable std::shared_ptr<const MeshData> meshData_;
    mutable bool resolved_ = false;
};

}  // namespace ash
