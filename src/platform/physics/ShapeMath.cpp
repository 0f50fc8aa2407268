// Closed-form tests on primitive shapes: exact, and much cheaper than going through GJK for rays.
#include "platform/physics/BulletWorld.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace ash::physics {

// Only the fields that the kind uses are compared, with exact float equality, so leftovers from
// another kind don't matter. The offset is not part of the test: two equal boxes at different
// offsets count as the same geometry.
bool ShapeDesc::SameGeometry(const ShapeDesc& o) const {
    if (kind != o.kind || upright != o.upright) return false;
    switch (kind) {
        case ShapeKind::Box:
            return halfExtents == o.halfExtents;
        case ShapeKind::Sphere:
            return radius == o.radius;
        case ShapeKind::Capsule:
            return radius == o.radius && halfHeight == o.halfHeight && axis == o.axis;
        case ShapeKind::Mesh:
            // A mesh is matched by identity and version, not by its vertices, so data changed in
            // place shows up here only through meshVersion.
            return mesh == o.mesh && meshVersion == o.meshVersion && meshScale == o.meshScale;
    }
    return false;
}

Placed PlaceCollider(const Collider& c, const ShapeDesc& desc) {
    const Transform& t = c.transform();
    Placed p;
    p.desc = desc;
    Quat objRot = t.rotation();
    p.rot = desc.upright ? Quat(1, 0, 0, 0) : objRot;
    // The offset turns with the object even when the shape stays upright. With the object turned
    // 90 degrees about Z, an offset of (0, 1, 0) lands at (-1, 0, 0), while an upright shape keeps
    // the world's axes.
    p.pos = t.position() + objRot * desc.offset;
    // The columns are the shape's own axes in world space. It is a pure rotation, so the tests
    // below use its transpose as the inverse.
    p.basis = glm::mat3_cast(p.rot);
    return p;
}

Placed PlaceCollider(const Collider& c) {
    ShapeDesc d;
    c.Describe(d, c.transform().lossyScale());
    return PlaceCollider(c, d);
}

namespace {

// The capsule's core segment in world space.
void Segment(const Placed& s, Vec3& a, Vec3& b) {
    // The segment joins the centres of the two caps, so the capsule's full length is 2 *
    // (halfHeight + radius).
    Vec3 axis = s.basis[s.desc.axis] * s.desc.halfHeight;
    a = s.pos - axis;
    b = s.pos + axis;
}

// Projects p onto the line and clamps to the ends: for a = (0, 0, 0), b = (0, 2, 0), p = (1, 3,
// 0), t is 6 / 4, clamped to 1, which gives b.
Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of no length is a point; this avoids dividing by zero and lets spheres and boxes
    // pass the same point twice.
    if (len2 <= 1e-12f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

// Ray against a sphere from outside: the entry distance.
bool RaySphere(const Vec3& c, float r, const Vec3& o, const Vec3& d, float& t) {
    // Solves the quadratic with a leading factor of 1, so d must have unit length.
    Vec3 oc = o - c;
    float b = glm::dot(oc, d);
    float cc = glm::dot(oc, oc) - r * r;
    // The origin is outside and the ray points away from the centre, so both roots would lie
    // behind it.
    if (cc > 0 && b > 0) return false;
    float h = b * b - cc;
    if (h < 0) return false;
    // The smaller root is the entry. With radius 1 at the origin, o = (0, 0, -5) and d = (0, 0,
    // 1): b = -5, cc = 24, h = 1, so t = 4.
    t = -b - std::sqrt(h);
    return true;
}

// Slab test in the box's own space: the ray is inside the box where its intervals on the three
// axes overlap, and the axis entered last gives the face that was hit.
bool RayBox(const Placed& s, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& normal) {
    glm::mat3 inv = glm::transpose(s.basis);
    Vec3 lo = inv * (o - s.pos);
    Vec3 ld = inv * d;
    const Vec3& h = s.desc.halfExtents;
    // A ray that starts inside or on the surface reports no hit, as with the sphere and the
    // capsule.
    if (std::abs(lo.x) <= h.x && std::abs(lo.y) <= h.y && std::abs(lo.z) <= h.z) return false;
    float tmin = 0, tmax = maxT;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray either stays between them all the way or misses,
        // and dividing by the component would blow up.
        if (std::abs(ld[i]) < 1e-12f) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return false;
            continue;
        }
        float inv_d = 1.f / ld[i];
        float t1 = (-h[i] - lo[i]) * inv_d;
        float t2 = (h[i] - lo[i]) * inv_d;
        // The lower face is met first unless the ray runs down the axis. From +5 towards a half
        // extent of 1, t1 = 6 and t2 = 4 are swapped, and the normal points to the positive side.
        float s1 = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s1 = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s1;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // No face was entered at a positive distance, so there is no normal to report.
    if (axis < 0) return false;
    t = tmin;
    Vec3 ln(0, 0, 0);
    ln[axis] = sign;
    normal = s.basis * ln;
    return true;
}

// Takes the nearest entry among the two cap spheres and the cylinder between them. The origin is
// outside, so a sphere entry hidden inside the cylinder always lies behind the cylinder's own
// entry, and the minimum is the true surface. d must have unit length.
bool RayCapsule(const Placed& s, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& normal) {
    Vec3 a, b;
    Segment(s, a, b);
    float r = s.desc.radius;
    Vec3 q = ClosestOnSegment(a, b, o);
    if (glm::dot(o - q, o - q) <= r * r) return false;
    float best = kInfinity;
    float ts;
    if (RaySphere(a, r, o, d, ts) && ts >= 0) best = std::min(best, ts);
    if (RaySphere(b, r, o, d, ts) && ts >= 0) best = std::min(best, ts);
    Vec3 ba = b - a;
    float baba = glm::dot(ba, ba);
    if (baba > 1e-12f) {
        Vec3 oa = o - a;
        float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa),
              oaoa = glm::dot(oa, oa);
        // The cylinder's quadratic is multiplied through by baba, which avoids normalising the
        // axis. qa falls to zero when the ray runs along the axis; then only the caps can be hit
        // first.
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0) {
            float tc = (-qb - std::sqrt(h)) / qa;
            float y = baoa + tc * bard;
            // y is the position along the axis times its length, so 0..baba spans the segment.
            // Hits beyond it belong to the infinite cylinder and are left to the caps.
            if (tc >= 0 && y > 0 && y < baba) best = std::min(best, tc);
        }
    }
    if (best > maxT) return false;
    t = best;
    Vec3 p = o + d * t;
    Vec3 n = p - ClosestOnSegment(a, b, p);
    float len = glm::length(n);
    normal = len > 1e-12f ? n / len : -d;
    return true;
}

// Lines of latitude and longitude around a core segment (a sphere when the segment is a point).
void AppendRound(const Vec3& a, const Vec3& b, const glm::mat3& basis, int axis, float r,
                 std::vector<Vec3>& verts, std::vector<int>& tris) {
    // Eight rings of 12 points and two poles: 98 vertices and 192 triangles are appended for each
    // shape.
    const int seg = 12, half = 4;  // segments around, rings per cap
    Vec3 up = basis[axis];
    Vec3 u = basis[(axis + 1) % 3], w = basis[(axis + 2) % 3];
    int base = static_cast<int>(verts.size());
    verts.push_back(b + up * r);  // top pole
    std::vector<int> ringStart;
    for (int cap = 0; cap < 2; ++cap) {
        for (int i = 1; i <= half; ++i) {
            // Top cap goes from near the pole to the equator; bottom from the equator to near the pole.
            float phi =
                cap == 0 ? (glm::half_pi<float>() * i / half) : (glm::half_pi<float>() * (i - 1) / half);
            float y = cap == 0 ? std::cos(phi) : -std::sin(phi);
            float rr = cap == 0 ? std::sin(phi) : std::cos(phi);
            Vec3 c = cap == 0 ? b : a;
            ringStart.push_back(static_cast<int>(verts.size()));
            for (int j = 0; j < seg; ++j) {
                float th = glm::two_pi<float>() * j / seg;
                verts.push_back(c + up * (y * r) + (u * std::cos(th) + w * std::sin(th)) * (rr * r));
            }
        }
    }
    int bottom = static_cast<int>(verts.size());
    verts.push_back(a - up * r);
    for (int j = 0; j < seg; ++j) {
        int j1 = (j + 1) % seg;
        tris.insert(tris.end(), {base, ringStart[0] + j1, ringStart[0] + j});
    }
    // Joins neighbouring rings with two triangles per segment. Both caps have an equator ring, so
    // the fourth band is the capsule's side; for a sphere those rings coincide and the band has no
    // area.
    for (size_t k = 0; k + 1 < ringStart.size(); ++k)
        for (int j = 0; j < seg; ++j) {
            int j1 = (j + 1) % seg;
            int p0 = ringStart[k] + j, p1 = ringStart[k] + j1, q0 = ringStart[k + 1] + j,
                q1 = ringStart[k + 1] + j1;
            tris.insert(tris.end(), {p0, p1, q1, p0, q1, q0});
        }
    int last = ringStart.back();
    for (int j = 0; j < seg; ++j) {
        int j1 = (j + 1) % seg;
        tris.insert(tris.end(), {bottom, last + j, last + j1});
    }
}

// Turns every triangle from `first` on to face away from the nearest point of the core segment.
void OrientOutwards(const Vec3& a, const Vec3& b, const std::vector<Vec3>& verts, std::vector<int>& tris,
                    size_t first) {
    // `first` must be the start of a triangle. Flat triangles have a zero normal and stay as they
    // are.
    for (size_t i = first; i + 2 < tris.size(); i += 3) {
        const Vec3& p0 = verts[tris[i]];
        const Vec3& p1 = verts[tris[i + 1]];
        const Vec3& p2 = verts[tris[i + 2]];
        Vec3 n = glm::cross(p1 - p0, p2 - p0);
        Vec3 c = (p0 + p1 + p2) / 3.f;
        if (glm::dot(n, c - ClosestOnSegment(a, b, c)) < 0) std::swap(tris[i + 1], tris[i + 2]);
    }
}

}  // namespace

// t and normal mean something only when the result is true. A mesh gives no hit here.
bool RayPrimitive(const Placed& s, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& normal) {
    switch (s.desc.kind) {
        case ShapeKind::Box:
            return RayBox(s, o, d, maxT, t, normal);
        case ShapeKind::Sphere: {
            Vec3 oc = o - s.pos;
            if (glm::dot(oc, oc) <= s.desc.radius * s.desc.radius) return false;
            if (!RaySphere(s.pos, s.desc.radius, o, d, t) || t < 0 || t > maxT) return false;
            normal = glm::normalize(o + d * t - s.pos);
            return true;
        }
        case ShapeKind::Capsule:
            return RayCapsule(s, o, d, maxT, t, normal);
        case ShapeKind::Mesh:
            return false;
    }
    return false;
}

// Compares the squared distance from the centre to the nearest point of the shape, so no root is
// taken and touching counts as overlap. A mesh gives false here.
bool SpherePrimitiveOverlap(const Placed& s, const Vec3& c, float r) {
    switch (s.desc.kind) {
        case ShapeKind::Box: {
            Vec3 l = glm::transpose(s.basis) * (c - s.pos);
            // Clamping in box space gives the nearest point of the solid box; for a centre inside
            // it is the centre itself, at distance zero.
            Vec3 q = glm::clamp(l, -s.desc.halfExtents, s.desc.halfExtents);
            Vec3 dv = l - q;
            return glm::dot(dv, dv) <= r * r;
        }
        case ShapeKind::Sphere: {
            float rr = r + s.desc.radius;
            Vec3 dv = c - s.pos;
            return glm::dot(dv, dv) <= rr * rr;
        }
        case ShapeKind::Capsule: {
            Vec3 a, b;
            Segment(s, a, b);
            Vec3 dv = c - ClosestOnSegment(a, b, c);
            float rr = r + s.desc.radius;
            return glm::dot(dv, dv) <= rr * rr;
        }
        case ShapeKind::Mesh:
            return false;
    }
    return false;
}

// The boxes are apart exactly when some axis separates their projections, so the first gap found
// ends the test. Touching boxes overlap.
bool BoxBoxOverlap(const Placed& a, const Placed& b) {
    // Separating axes: 3 + 3 face normals and 9 edge cross products.
    const glm::mat3& A = a.basis;
    const glm::mat3& B = b.basis;
    const Vec3& ea = a.desc.halfExtents;
    const Vec3& eb = b.desc.halfExtents;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A[i], B[j]);
            // The cross product of two near-parallel edges is almost zero, and rounding could then
            // pass for a gap. The small term widens the radii so that such an axis cannot separate
            // the boxes.
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    Vec3 tw = b.pos - a.pos;
    // The centre distance in a's axes, the frame R is also expressed in.
    Vec3 t(glm::dot(tw, A[0]), glm::dot(tw, A[1]), glm::dot(tw, A[2]));
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        // With aligned boxes of half extent 1 and centres 2.5 apart on x, 2.5 exceeds 1 +
        // 1.000003, so they are separate.
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            // The axis A[i] x B[j] is left unnormalised: both sides scale by its length, so the
            // comparison holds.
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

void ShapeAabb(const Placed& s, Vec3& mn, Vec3& mx) {
    switch (s.desc.kind) {
        case ShapeKind::Box: {
            glm::mat3 m = s.basis;
            Vec3 e(0, 0, 0);
            // Each box axis adds its absolute extent to every world axis: a box of half extent 1
            // turned 45 degrees about Y reaches about 1.414 on x and z.
            for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * s.desc.halfExtents[i];
            mn = s.pos - e;
            mx = s.pos + e;
            return;
        }
        case ShapeKind::Sphere:
            mn = s.pos - Vec3(s.desc.radius);
            mx = s.pos + Vec3(s.desc.radius);
            return;
        case ShapeKind::Capsule: {
            Vec3 a, b;
            Segment(s, a, b);
            mn = glm::min(a, b) - Vec3(s.desc.radius);
            mx = glm::max(a, b) + Vec3(s.desc.radius);
            return;
        }
        case ShapeKind::Mesh: {
            // Starts inverted so that the first vertex sets both corners. With no mesh the bounds
            // stay inverted, while a mesh without vertices shrinks to the point s.pos.
            mn = Vec3(kInfinity);
            mx = Vec3(-kInfinity);
            if (!s.desc.mesh) return;
            for (const Vec3& v : s.desc.mesh->vertices) {
                Vec3 w = s.pos + s.basis * (v * s.desc.meshScale);
                mn = glm::min(mn, w);
                mx = glm::max(mx, w);
            }
            if (s.desc.mesh->vertices.empty()) mn = mx = s.pos;
            return;
        }
    }
}

// Appends to both lists and keeps what they hold; new indices are offset by the vertices already
// there, so several shapes can share the lists.
void AppendTriangles(const Placed& s, std::vector<Vec3>& verts, std::vector<int>& tris) {
    size_t firstTri = tris.size();
    switch (s.desc.kind) {
        case ShapeKind::Box: {
            int base = static_cast<int>(verts.size());
            const Vec3& h = s.desc.halfExtents;
            for (int i = 0; i < 8; ++i) {
                // The bits of i choose the sides: i = 5 is (+x, -y, +z). The face table relies on
                // this numbering.
                Vec3 l((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
                verts.push_back(s.pos + s.basis * l);
            }
            static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                            {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
            for (auto& f : faces)
                tris.insert(tris.end(),
                            {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
            OrientOutwards(s.pos, s.pos, verts, tris, firstTri);
            return;
        }
        case ShapeKind::Sphere:
            AppendRound(s.pos, s.pos, s.basis, 1, s.desc.radius, verts, tris);
            OrientOutwards(s.pos, s.pos, verts, tris, firstTri);
            return;
        case ShapeKind::Capsule: {
            Vec3 a, b;
            Segment(s, a, b);
            AppendRound(a, b, s.basis, s.desc.axis, s.desc.radius, verts, tris);
            OrientOutwards(a, b, verts, tris, firstTri);
            return;
        }
        case ShapeKind::Mesh: {
            if (!s.desc.mesh) return;
            const auto& mv = s.desc.mesh->vertices;
            const auto& mt = s.desc.mesh->triangles;
            int base = static_cast<int>(verts.size());
            for (const Vec3& v : mv) verts.push_back(s.pos + s.basis * (v * s.desc.meshScale));
            const int n = static_cast<int>(mv.size());
            for (size_t i = 0; i + 2 < mt.size(); i += 3) {
                // A triangle with an index outside the mesh is dropped, as is an incomplete one at
                // the end. The winding is kept as given, since a mesh has no core point to orient
                // it by.
                if (mt[i] < 0 || mt[i] >= n || mt[i + 1] < 0 || mt[i + 1] >= n || mt[i + 2] < 0 ||
                    mt[i + 2] >= n)
                    continue;
                tris.insert(tris.end(), {base + mt[i], base + mt[i + 1], base + mt[i + 2]});
            }
            return;
        }
    }
}

}  // namespace ash::physics
