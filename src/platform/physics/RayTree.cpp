#include "platform/physics/RayTree.h"

#include "platform/physics/BulletWorld.h"

namespace ash::physics {

namespace {
constexpr int kBins = 12;
constexpr int kLeafItems = 4;
constexpr int kMaxDepth = 48;  // keeps the traversal stack bounded

float HalfArea(const Vec3& mn, const Vec3& mx) {
    Vec3 e = glm::max(mx - mn, Vec3(0));
    return e.x * e.y + e.y * e.z + e.z * e.x;
}
}  // namespace

void RayTree::Clear() {
    for (Body* b : items_)
        if (b) b->treeSlot = -1;
    nodes_.clear();
    items_.clear();
    forgotten_ = 0;
}

void RayTree::Build(const std::vector<Body*>& bodies) {
    Clear();
    work_.clear();
    for (Body* b : bodies) work_.push_back({b->aabbMin, b->aabbMax, (b->aabbMin + b->aabbMax) * 0.5f, b});
    if (work_.empty()) return;
    nodes_.reserve(work_.size() * 2);
    items_.reserve(work_.size());
    BuildRange(0, work_.size(), 0);
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->treeSlot = static_cast<int>(i);
    work_.clear();
}

int RayTree::BuildRange(size_t begin, size_t end, int depth) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    Vec3 mn(kInfinity), mx(-kInfinity), cmn(kInfinity), cmx(-kInfinity);
    for (size_t i = begin; i < end; ++i) {
        mn = glm::min(mn, work_[i].mn);
        mx = glm::max(mx, work_[i].mx);
        cmn = glm::min(cmn, work_[i].c);
        cmx = glm::max(cmx, work_[i].c);
    }
    auto makeLeaf = [&] {
        Node& n = nodes_[static_cast<size_t>(index)];
        for (int k = 0; k < 3; ++k) {
            n.mn[k] = mn[k];
            n.mx[k] = mx[k];
        }
        n.next = static_cast<int32_t>(items_.size());
        n.count = static_cast<int32_t>(end - begin);
        for (size_t i = begin; i < end; ++i) items_.push_back(work_[i].body);
        return index;
    };
    const size_t count = end - begin;
    Vec3 ce = cmx - cmn;
    int axis = ce.x >= ce.y && ce.x >= ce.z ? 0 : (ce.y >= ce.z ? 1 : 2);
    if (count <= 1 || depth >= kMaxDepth || ce[axis] <= 1e-6f) return makeLeaf();

    // Binned surface-area split along the widest spread of centres.
    struct Bin {
        Vec3 mn{kInfinity}, mx{-kInfinity};
        int n = 0;
    } bins[kBins];
    const float scale = kBins / ce[axis];
    auto binOf = [&](const Item& it) {
        return std::min(kBins - 1, static_cast<int>((it.c[axis] - cmn[axis]) * scale));
    };
    for (size_t i = begin; i < end; ++i) {
        Bin& b = bins[binOf(work_[i])];
        b.mn = glm::min(b.mn, work_[i].mn);
        b.mx = glm::max(b.mx, work_[i].mx);
        ++b.n;
    }
    float rightArea[kBins];
    int rightCount[kBins];
    Vec3 rmn(kInfinity), rmx(-kInfinity);
    int rn = 0;
    for (int i = kBins - 1; i > 0; --i) {
        rmn = glm::min(rmn, bins[i].mn);
        rmx = glm::max(rmx, bins[i].mx);
        rn += bins[i].n;
        rightArea[i] = HalfArea(rmn, rmx);
        rightCount[i] = rn;
    }
    float bestCost = kInfinity;
    int bestSplit = -1;
    Vec3 lmn(kInfinity), lmx(-kInfinity);
    int ln = 0;
    for (int i = 0; i < kBins - 1; ++i) {
        lmn = glm::min(lmn, bins[i].mn);
        lmx = glm::max(lmx, bins[i].mx);
        ln += bins[i].n;
        if (ln == 0 || rightCount[i + 1] == 0) continue;
        float cost = HalfArea(lmn, lmx) * static_cast<float>(ln) +
                     rightArea[i + 1] * static_cast<float>(rightCount[i + 1]);
        if (cost < bestCost) {
            bestCost = cost;
            bestSplit = i;
        }
    }
    const float leafCost = HalfArea(mn, mx) * static_cast<float>(count);
    if (count <= kLeafItems && (bestSplit < 0 || bestCost >= leafCost)) return makeLeaf();

    size_t mid;
    if (bestSplit >= 0) {
        auto it =
            std::partition(work_.begin() + static_cast<long>(begin), work_.begin() + static_cast<long>(end),
                           [&](const Item& x) { return binOf(x) <= bestSplit; });
        mid = static_cast<size_t>(it - work_.begin());
    } else {
        mid = begin + count / 2;
        std::nth_element(work_.begin() + static_cast<long>(begin), work_.begin() + static_cast<long>(mid),
                         work_.begin() + static_cast<long>(end),
                         [&](const Item& a, const Item& b) { return a.c[axis] < b.c[axis]; });
    }
    if (mid == begin || mid == end) mid = begin + count / 2;

    BuildRange(begin, mid, depth + 1);
    int right = BuildRange(mid, end, depth + 1);
    Node& n = nodes_[static_cast<size_t>(index)];
    for (int k = 0; k < 3; ++k) {
        n.mn[k] = mn[k];
        n.mx[k] = mx[k];
    }
    n.next = right;
    n.count = 0;
    return index;
}

}  // namespace ash::physics
