#pragma once
// Private to platform/physics: a compact bounding-volume tree over the colliders that stand still,
// rebuilt when enough of them have settled or moved. Rays walk it nearest child first.
#include "platform/core/Math.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ash::physics {

struct Body;

class RayTree {
  public:
    struct Node {
        float mn[3];
        int32_t next;  // inner: index of the second child (the first follows the node); leaf: first item
        float mx[3];
        int32_t count;  // items in a leaf; 0 for inner nodes
    };

    // Builds over `bodies` (their current bounds); sets each body's tree slot.
    void Build(const std::vector<Body*>& bodies);
    void Clear();
    // Drops a body from the tree (it moved or left the world).
    void Forget(int slot) {
        items_[static_cast<size_t>(slot)] = nullptr;
        ++forgotten_;
    }
    size_t size() const { return items_.size(); }
    size_t forgotten() const { return forgotten_; }

    // Calls leaf(body, tmax) for every body whose bounds the ray [0, tmax] meets, nearest subtrees first;
    // the callback may shorten tmax.
    template <class F>
    void Traverse(const Vec3& o, const Vec3& d, float& tmax, F&& leaf) const;

  private:
    int BuildRange(size_t begin, size_t end, int depth);

    std::vector<Node> nodes_;
    std::vector<Body*> items_;
    size_t forgotten_ = 0;

    struct Item {
        Vec3 mn, mx, c;
        Body* body;
    };
    std::vector<Item> work_;
};

template <class F>
void RayTree::Traverse(const Vec3& o, const Vec3& d, float& tmax, F&& leaf) const {
    if (nodes_.empty()) return;
    // No zero components: keeps every slab product finite, so plain min/max suffice.
    auto safe = [](float v) { return std::abs(v) < 1e-20f ? (v < 0 ? -1e-20f : 1e-20f) : v; };
    const float ix = 1.f / safe(d.x), iy = 1.f / safe(d.y), iz = 1.f / safe(d.z);
    const float ox = o.x * ix, oy = o.y * iy, oz = o.z * iz;
    const int sx = ix < 0, sy = iy < 0, sz = iz < 0;
    auto slab = [&](const Node& n, float limit, float& enter) {
        const float* lo[2] = {n.mn, n.mx};
        float tn = std::max(0.f, lo[sx][0] * ix - ox);
        float tf = std::min(limit, lo[1 - sx][0] * ix - ox);
        tn = std::max(tn, lo[sy][1] * iy - oy);
        tf = std::min(tf, lo[1 - sy][1] * iy - oy);
        tn = std::max(tn, lo[sz][2] * iz - oz);
        tf = std::min(tf, lo[1 - sz][2] * iz - oz);
        enter = tn;
        return tn <= tf;
    };
    struct Entry {
        int32_t node;
        float t;
    };
    Entry stack[128];
    int sp = 0;
    float t0;
    if (!slab(nodes_[0], tmax, t0)) return;
    stack[sp++] = {0, t0};
    while (sp > 0) {
        Entry e = stack[--sp];
        if (e.t > tmax) continue;
        const Node& n = nodes_[static_cast<size_t>(e.node)];
        if (n.count > 0) {
            for (int32_t i = 0; i < n.count; ++i)
                if (Body* b = items_[static_cast<size_t>(n.next + i)]) leaf(*b, tmax);
            continue;
        }
        const int32_t a = e.node + 1, b = n.next;
        float ta, tb;
        bool ha = slab(nodes_[static_cast<size_t>(a)], tmax, ta),
             hb = slab(nodes_[static_cast<size_t>(b)], tmax, tb);
        if (ha && hb) {
            if (ta <= tb) {
                stack[sp++] = {b, tb};
                stack[sp++] = {a, ta};
            } else {
                stack[sp++] = {a, ta};
                stack[sp++] = {b, tb};
            }
        } else if (ha) {
            stack[sp++] = {a, ta};
        } else if (hb) {
            stack[sp++] = {b, tb};
        }
    }
}

}  // namespace ash::physics
