/*
 * Stores an object's placement relative to its parent, plus a change counter. World-space values
 * are computed from these on request, so moving a parent needs no update of its children. Every
 * setter of position, rotation or scale, local or world, ends in a local setter that raises the
 * counter.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string_view>

namespace ash {

// Local position, rotation and scale of an object, with world-space views through its parents.
class Transform : public Component {
  public:
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Touch();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) {
        // Kept at unit length, so rounding errors from repeated Rotate calls do not build up into
        // a distorted rotation.
        localRotation_ = glm::normalize(q);
        Touch();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Touch();
    }
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    // Directions are only rotated: position and scale play no part, so the length is kept, unlike
    // with TransformPoint.
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    // By default the delta follows the object's own rotated axes, in world units since no scale
    // applies.
    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    // Hierarchy conveniences mirroring GameObject.
    Transform* parent() const;
    void SetParent(Transform* p, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* GetChild(size_t i) const;
    Transform* Find(std::string_view path) const;

    // Grows whenever this transform or an ancestor changes; cheap change detection for physics.
    uint64_t version() const;

  private:
    friend class GameObject;
    // Code that writes the fields below without a setter must call this, or version() will not
    // show the change.
    void Touch() { ++version_; }
    Vec3 localPosition_{0, 0, 0};
    // The first number is w, so this is the identity rotation.
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
};

}  // namespace ash
