/*
 * Derives world-space values from local ones by recursing through the parents up to the root.
 * Nothing is cached, so a read costs more the deeper the object sits. World setters convert their
 * argument into the parent's space and store it through the local setters, which also count the
 * change.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ash {

namespace {
const Transform* ParentOf(const Transform& t) {
    GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

Vec3 Transform::position() const {
    const Transform* p = ParentOf(*this);
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& w) {
    const Transform* p = ParentOf(*this);
    SetLocalPosition(p ? p->InverseTransformPoint(w) : w);
}

Quat Transform::rotation() const {
    const Transform* p = ParentOf(*this);
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& q) {
    const Transform* p = ParentOf(*this);
    // World rotation is parent times local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

// Multiplies scales per axis and ignores rotations, so under a rotated parent with uneven scale it
// only approximates what the matrix does.
Vec3 Transform::lossyScale() const {
    const Transform* p = ParentOf(*this);
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    const Transform* p = ParentOf(*this);
    return p ? p->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

// Scales, rotates, then moves, the order of localToWorldMatrix. With position x 1, scale 2 and no
// rotation or parent, x 3 becomes 7.
Vec3 Transform::TransformPoint(const Vec3& pt) const {
    Vec3 local = localRotation_ * (localScale_ * pt) + localPosition_;
    const Transform* p = ParentOf(*this);
    return p ? p->TransformPoint(local) : local;
}

// Undoes TransformPoint from the outermost ancestor inwards: x 7 minus position 1, divided by
// scale 2, gives 3. An axis with zero scale has no inverse and yields 0.
Vec3 Transform::InverseTransformPoint(const Vec3& w) const {
    const Transform* p = ParentOf(*this);
    Vec3 inParent = p ? p->InverseTransformPoint(w) : w;
    Vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    return Vec3(localScale_.x ? v.x / localScale_.x : 0, localScale_.y ? v.y / localScale_.y : 0,
                localScale_.z ? v.z / localScale_.z : 0);
}

void Transform::Translate(const Vec3& d, bool worldSpace) {
    SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(const Vec3& e, bool worldSpace) {
    Quat q = math::Euler(e);
    // Multiplying on the left turns about world axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = math::AngleAxis(degrees, axis);
    // Moving leaves the rotation alone, so the next line still reads the old one. Half a turn
    // about y around the origin takes x 1 to x -1.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, up));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    gameObject().SetParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const {
    return gameObject().childCount();
}

Transform* Transform::GetChild(size_t i) const {
    GameObject* c = gameObject().GetChild(i);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = gameObject().FindChild(path);
    return g ? &g->transform() : nullptr;
}

uint64_t Transform::version() const {
    const Transform* p = ParentOf(*this);
    // Summing the chain shows an ancestor's change without visiting its children: parent 3 and own
    // 2 give 5, then 6 once the parent moves.
    return p ? p->version() + version_ : version_;
}

}  // namespace ash
