#pragma once
// Colliders: box, sphere, capsule and static triangle mesh. A collider joins the physics world when it is
// enabled on an active object of a running scene and leaves it when disabled, deactivated or destroyed.
// Its layer is its object's layer; its size follows the object's scale.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

#include <cstdint>
#include <vector>

namespace ash {

namespace physics {
struct Body;
struct ShapeDesc;
class World;
}  // namespace physics

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // in the object's local space

    // World-space bounds of the shape (also for colliders outside the world).
    Bounds bounds() const;
    bool inWorld() const { return body_ != nullptr; }
    // Closest hit of a ray on this collider alone (it need not be in the world).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity) const;
    // The shape as world-space triangles wound so that cross(b - a, c - a) points outwards.
    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    // The shape at the given world scale, for the world (engine use).
    virtual void Describe(physics::ShapeDesc& out, const Vec3& lossyScale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class physics::World;
    physics::Body* body_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
    void Describe(physics::ShapeDesc& out, const Vec3& lossyScale) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    void Describe(physics::ShapeDesc& out, const Vec3& lossyScale) const override;
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.f;  // end to end, including the caps
    int direction = 1;   // the long axis: 0 = X, 1 = Y, 2 = Z
    void Describe(physics::ShapeDesc& out, const Vec3& lossyScale) const override;
};

// A static triangle mesh (level geometry, the minimap fog plane). Triangles are index triples into
// `vertices`; both faces of a triangle block movement and are hit by rays.
class MeshCollider : public Collider {
  public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    // Replaces the mesh; changes made to the two fields directly are seen only before the collider is
    // enabled.
    void SetMesh(std::vector<Vec3> verts, std::vector<int> tris);
    uint64_t meshVersion() const { return meshVersion_; }
    void Describe(physics::ShapeDesc& out, const Vec3& lossyScale) const override;

  private:
    uint64_t meshVersion_ = 1;
};

}  // namespace ash
