#pragma once
// Private to platform/physics: a compact bounding-volume tree over the colliders that stand still,
// rebuilt when enough of them have settled or moved. It is built as a binary surface-area tree and then
// flattened to four children a node, so one step of a ray tests four boxes at once; rays walk it
// nearest child first.
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ash::physics {

struct Body;

class RayTree {
  public:
    // Four lanes of floats; plain vector extensions, so the same code is SSE on a desktop and NEON on a
    // phone.
    typedef float F4 __attribute__((vector_size(16)));
    typedef int32_t I4 __attribute__((vector_size(16)));

    struct alignas(16) Node {
        F4 b[2][3];        // [0]: the children's lower corners per axis, [1]: upper; empty slots are inverted
        int32_t child[4];  // inner child: node index; leaf child: first item
        int32_t count[4];  // items in a leaf child; 0 for an inner child or an empty slot
    };

    // One bit a lane that is set: which children a ray meets.
    static unsigned LaneMask(I4 m) {
#if defined(__SSE2__)
        return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
        return (m[0] & 1u) | (m[1] & 2u) | (m[2] & 4u) | (m[3] & 8u);
#endif
    }

    // Builds over `bodies` (their current bounds); sets each body's tree slot.
    void Build(const std::vector<Body*>& bodies);
    void Clear();
    // Drops a body from the tree (it moved or left the world).
    void Forget(int slot) {
        items_[static_cast<size_t>(slot)] = nullptr;
        ++forgotten_;
    }
    size_t size() const {
        return items_.size();
    }
    size_t forgotten() const {
        return forgotten_;
    }

    // Calls leaf(body, tmax) for every body whose bounds the ray [0, tmax] meets, nearest subtrees first;
    // the callback may shorten tmax.
    template <class F>
    void Traverse(const Vec3& o, const Vec3& d, float& tmax, F&& leaf) const;

  private:
    // The binary tree the build makes first.
    struct BinNode {
        Vec3 mn, mx;
        int32_t next;   // inner: index of the second child (the first follows the node); leaf: first item
        int32_t count;  // items in a leaf; 0 for inner nodes
    };
    int BuildRange(size_t begin, size_t end, int depth);
    int Widen(int bin);

    std::vector<Node> nodes_;
    std::vector<Body*> items_;
    size_t forgotten_ = 0;
    bool rootLeaf_ = false;  // the whole tree is one leaf (a handful of bodies): nodes_ has its one slot

    struct Item {
        Vec3 mn, mx, c;
        Body* body;
    };
    std::vector<Item> work_;
    std::vector<BinNode> bin_;
};

template <class F>
void RayTree::Traverse(const Vec3& o, const Vec3& d, float& tmax, F&& leaf) const {
    if (nodes_.empty()) return;
    // No zero components: keeps every slab product finite, so plain min/max suffice.
    auto safe = [](float v) { return std::abs(v) < 1e-20f ? (v < 0 ? -1e-20f : 1e-20f) : v; };
    const float ix = 1.f / safe(d.x), iy = 1.f / safe(d.y), iz = 1.f / safe(d.z);
    const F4 vix = {ix, ix, ix, ix}, viy = {iy, iy, iy, iy}, viz = {iz, iz, iz, iz};
    const F4 vox = vix * o.x, voy = viy * o.y, voz = viz * o.z;
    // A ray from beyond float range (or from nowhere) would turn the empty slots' infinities into NaN,
    // which the lane tests let through: the walk would loop on the root. Such a ray meets nothing.
    if (!std::isfinite(vox[0]) || !std::isfinite(voy[0]) || !std::isfinite(voz[0]) || !(tmax >= 0)) return;
    // Which of a node's six planes a ray meets first and last on each axis (Node::b as one array).
    const int nx = ix < 0 ? 3 : 0, ny = iy < 0 ? 4 : 1, nz = iz < 0 ? 5 : 2;
    const int fx = 3 - nx, fy = 5 - ny, fz = 7 - nz;
    const F4 zero = {0, 0, 0, 0};
    auto vmax = [](F4 a, F4 b) { return a > b ? a : b; };
    auto vmin = [](F4 a, F4 b) { return a < b ? a : b; };
    // The four children's entry and exit distances, clipped to [0, tmax].
    auto slabs = [&](const Node& n, F4& tn, F4& tf) {
        const F4* p = &n.b[0][0];
        const F4 lim = {tmax, tmax, tmax, tmax};
        tn = vmax(vmax(p[nx] * vix - vox, p[ny] * viy - voy), vmax(p[nz] * viz - voz, zero));
        tf = vmin(vmin(p[fx] * vix - vox, p[fy] * viy - voy), vmin(p[fz] * viz - voz, lim));
    };

    auto visitLeaf = [&](int32_t first, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            if (Body* b = items_[static_cast<size_t>(first + i)]) leaf(*b, tmax);
    };
    if (rootLeaf_) {
        // One leaf: its bounds are the first slot's.
        const Node& n = nodes_[0];
        F4 tn, tf;
        slabs(n, tn, tf);
        if (tn[0] <= tf[0]) visitLeaf(n.child[0], n.count[0]);
        return;
    }

    struct Entry {
        int32_t node;   // inner node index, or a leaf's first item
        int32_t count;  // > 0: a leaf
        float t;
    };
    Entry stack[256];
    int sp = 0;
    stack[sp++] = {0, 0, 0.f};
    while (sp > 0) {
        const Entry e = stack[--sp];
        if (e.t > tmax) continue;
        if (e.count > 0) {
            visitLeaf(e.node, e.count);
            continue;
        }
        const Node& n = nodes_[static_cast<size_t>(e.node)];
        F4 tn, tf;
        slabs(n, tn, tf);
        unsigned mask = LaneMask(tn <= tf);
        // Push the children met, farthest first, so the nearest comes off the stack next (sorted in
        // place on the stack: a copy from elsewhere becomes a call to memcpy).
        Entry* top = stack + sp;
        int k = 0;
        while (mask) {
            const int c = __builtin_ctz(mask);
            mask &= mask - 1;
            const float t = tn[c];
            int j = k++;
            for (; j > 0 && top[j - 1].t < t; --j) top[j] = top[j - 1];
            top[j] = Entry{n.child[c], n.count[c], t};
        }
        sp += k;
    }
}

}  // namespace ash::physics
