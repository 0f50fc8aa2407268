/*
 * Turns the mesh and material names of a renderer into loaded objects when they are first needed,
 * and again when the names change. Every material access goes through Resolve, which keeps two
 * lists of equal length: the shared materials and the optional private copies that take precedence
 * over them. Edits go to the copies, made on demand, and dropping a copy brings the shared
 * material back.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

ASH_REGISTER(MeshRenderer, Component) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("materials", &MeshRenderer::materials);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Method("InstanceMaterials", &MeshRenderer::InstanceMaterials);
    t.Method("RestoreSharedMaterials", &MeshRenderer::RestoreSharedMaterials);
    t.Method("SetFloat", &MeshRenderer::SetFloat);
    t.Method("GetFloat", &MeshRenderer::GetFloat);
    t.Method("SetDissolveAmount", &MeshRenderer::SetDissolveAmount);
    t.Method("dissolveAmount", &MeshRenderer::dissolveAmount);
    t.Method("SetColor", &MeshRenderer::SetColor);
    t.Method("hasInstancedMaterials", &MeshRenderer::hasInstancedMaterials);
}

void MeshRenderer::Resolve() const {
    // Data may change the names at any time (editor, scripts): re-resolve then, keeping copies whose
    // slot still names the same material.
    if (resolved_ && resolvedNames_ == materials) return;
    std::vector<std::shared_ptr<const Material>> shared;
    // There is at least one slot even with no names, matching the default material added to
    // `shared` below; InstancedMaterial relies on both lists having the same length.
    std::vector<std::shared_ptr<Material>> inst(std::max<size_t>(materials.size(), 1));
    for (const std::string& n : materials) shared.push_back(Materials::Get(n));
    if (shared.empty()) shared.push_back(Materials::Default());
    // Copies are kept by position: going from {"A", "B"} to {"A", "C"} keeps the first and drops
    // the second, while swapping A and B drops both.
    for (size_t i = 0; i < inst.size() && i < instances_.size(); ++i)
        if (i < resolvedNames_.size() && i < materials.size() && resolvedNames_[i] == materials[i])
            inst[i] = instances_[i];
    shared_ = std::move(shared);
    instances_ = std::move(inst);
    resolvedNames_ = materials;
    resolved_ = true;
}

size_t MeshRenderer::materialCount() const {
    Resolve();
    return shared_.size();
}

std::shared_ptr<const Material> MeshRenderer::sharedMaterial(size_t i) const {
    Resolve();
    return i < shared_.size() ? shared_[i] : Materials::Default();
}

// Fetch the reference anew for each use, as changing `materials` or the slot's copy can release
// the object behind it.
const Material& MeshRenderer::GetMaterial(size_t i) const {
    Resolve();
    if (i < instances_.size() && instances_[i]) return *instances_[i];
    return i < shared_.size() ? *shared_[i] : *Materials::Default();
}

// The renderer keeps ownership of the returned copy. Null means there is no such slot.
Material* MeshRenderer::InstancedMaterial(size_t i) {
    Resolve();
    if (i >= instances_.size()) return nullptr;
    if (!instances_[i]) instances_[i] = shared_[i]->Clone();
    return instances_[i].get();
}

void MeshRenderer::InstanceMaterials() {
    Resolve();
    for (size_t i = 0; i < instances_.size(); ++i) InstancedMaterial(i);
}

// The material is held, not copied, so later SetFloat and SetColor calls on this renderer write to
// `m` itself. A null `m` returns the slot to its shared material, and an index past the end is
// ignored.
void MeshRenderer::SetMaterial(size_t i, std::shared_ptr<Material> m) {
    Resolve();
    if (i < instances_.size()) instances_[i] = std::move(m);
}

void MeshRenderer::RestoreSharedMaterials() {
    Resolve();
    for (auto& m : instances_) m.reset();
}

bool MeshRenderer::hasInstancedMaterials() const {
    Resolve();
    for (auto& m : instances_)
        if (m) return true;
    return false;
}

void MeshRenderer::SetFloat(const std::string& property, float value) {
    // Fills every slot first, so the loop can use the pointers without a null check.
    InstanceMaterials();
    for (auto& m : instances_) m->SetFloat(property, value);
}

float MeshRenderer::GetFloat(const std::string& property) const {
    // Reads slot 0 only, which stands for all slots after SetFloat but not after edits to a single
    // copy.
    return GetMaterial(0).GetFloat(property);
}

void MeshRenderer::SetColor(const Color& c) {
    InstanceMaterials();
    for (auto& m : instances_) {
        m->color = c;
        // `color` is a plain field, so the revision has to be raised by hand for back ends to
        // notice the change.
        m->Touch();
    }
}

std::shared_ptr<const MeshData> MeshRenderer::meshData() const {
    // A mesh that could not be had is asked for again on each call; one that was found is kept
    // until the name changes.
    if (!meshData_ || resolvedMesh_ != mesh) {
        meshData_ = Meshes::Get(mesh);
        resolvedMesh_ = mesh;
    }
    return meshData_;
}

MeshBounds MeshRenderer::worldBounds() const {
    auto m = meshData();
    MeshBounds local = m ? m->bounds : MeshBounds{Vec3(-0.5f), Vec3(0.5f)};
    Mat4 w = transform().localToWorldMatrix();
    Vec3 c = Vec3(w * Vec4(local.center(), 1));
    Vec3 e = local.extents();
    Vec3 r(0);
    // Adds up the absolute axis columns scaled by the half sizes, which encloses the rotated box
    // without transforming eight corners. A unit cube turned 45 degrees about Y gets 0.707 * 0.5 +
    // 0.707 * 0.5 = 0.707 as its half width in X.
    for (int axis = 0; axis < 3; ++axis) r += glm::abs(Vec3(w[axis])) * e[axis];
    return {c - r, c + r};
}

std::string SurfaceOf(const GameObject& go) {
    const MeshRenderer* r = go.GetComponent<MeshRenderer>();
    return r && r->materialCount() > 0 ? r->GetMaterial(0).surface : std::string();
}

}  // namespace ash
