/*
 * Builds a tree of boxes with up to four children per node, for ray traversal. Build copies the
 * bodies' boxes into work items, BuildRange splits them recursively into a binary tree, and Widen
 * folds that into the final nodes. Bodies end up in items_ in leaf order, so a leaf is just a
 * start and a count, and each body's treeSlot holds its place there. The work items and the binary
 * tree are scratch and are emptied once the nodes exist.
 */
#include "platform/physics/RayTree.h"

#include "platform/physics/BulletWorld.h"

namespace ash::physics {

namespace {
constexpr int kBins = 12;
constexpr int kLeafItems = 4;
constexpr int kMaxDepth = 48;  // keeps the traversal stack bounded

float HalfArea(const Vec3& mn, const Vec3& mx) {
    // Clamping makes inverted, empty bounds count as 0. A 2 by 3 by 4 box gives 6 + 12 + 8 = 26;
    // half the area is enough because the values are only compared with each other.
    Vec3 e = glm::max(mx - mn, Vec3(0));
    return e.x * e.y + e.y * e.z + e.z * e.x;
}

// No children: inverted bounds, which no ray meets.
RayTree::Node EmptyNode() {
    RayTree::Node n{};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i) {
            n.b[0][k][i] = kInfinity;
            n.b[1][k][i] = -kInfinity;
        }
    return n;
}

template <class N>
void SetSlot(RayTree::Node& n, int slot, const N& from) {
    // Bounds are stored by min or max, then axis, then slot, so one axis of all four children lies
    // together.
    for (int k = 0; k < 3; ++k) {
        n.b[0][k][slot] = from.mn[k];
        n.b[1][k][slot] = from.mx[k];
    }
}
}  // namespace

void RayTree::Clear() {
    for (Body* b : items_)
        if (b) b->treeSlot = -1;
    nodes_.clear();
    items_.clear();
    forgotten_ = 0;
    rootLeaf_ = false;
}

void RayTree::Build(const std::vector<Body*>& bodies) {
    Clear();
    work_.clear();
    for (Body* b : bodies) work_.push_back({b->aabbMin, b->aabbMax, (b->aabbMin + b->aabbMax) * 0.5f, b});
    if (work_.empty()) return;
    bin_.clear();
    // n items make at most 2n - 1 binary nodes.
    bin_.reserve(work_.size() * 2);
    items_.reserve(work_.size());
    BuildRange(0, work_.size(), 0);
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->treeSlot = static_cast<int>(i);
    work_.clear();
    nodes_.reserve(bin_.size() / 2 + 1);
    // A count above 0 marks a leaf. A root that is itself a leaf has no children to widen, so it
    // becomes slot 0 of a single node.
    if (bin_[0].count > 0) {
        rootLeaf_ = true;
        nodes_.push_back(EmptyNode());
        SetSlot(nodes_[0], 0, bin_[0]);
        nodes_[0].child[0] = bin_[0].next;
        nodes_[0].count[0] = bin_[0].count;
    } else {
        Widen(0);
    }
    bin_.clear();
}

// Pulls up the biggest inner grandchildren of a binary node until it has four children.
int RayTree::Widen(int bin) {
    // Held as an index because the recursive calls below grow nodes_ and may move it.
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(EmptyNode());
    // BuildRange puts a left child right after its parent, so only the right one needs a stored
    // index.
    int kids[4] = {bin + 1, bin_[static_cast<size_t>(bin)].next, -1, -1};
    int n = 2;
    while (n < 4) {
        int best = -1;
        float area = -1;
        for (int i = 0; i < n; ++i) {
            const BinNode& k = bin_[static_cast<size_t>(kids[i])];
            if (k.count == 0 && HalfArea(k.mn, k.mx) > area) {
                area = HalfArea(k.mn, k.mx);
                best = i;
            }
        }
        if (best < 0) break;
        // Opening a child puts its left half in its slot and its right half at the end: an inner L
        // beside a leaf R becomes L's left, R, L's right.
        const int k = kids[best];
        kids[best] = k + 1;
        kids[n++] = bin_[static_cast<size_t>(k)].next;
    }
    for (int i = 0; i < n; ++i) {
        const BinNode& k = bin_[static_cast<size_t>(kids[i])];
        const int32_t child = k.count > 0 ? k.next : Widen(kids[i]);  // may move nodes_
        Node& node = nodes_[static_cast<size_t>(index)];
        SetSlot(node, i, k);
        // For a leaf this is the first index in items_, for an inner child a node index; count
        // tells them apart, 0 meaning inner. Slots past n keep the inverted bounds.
        node.child[i] = child;
        node.count[i] = k.count;
    }
    return index;
}

int RayTree::BuildRange(size_t begin, size_t end, int depth) {
    const int index = static_cast<int>(bin_.size());
    // The slot is taken before the recursion so that the left child lands at index + 1. It is
    // filled in at the end, by index, since bin_ may have moved.
    bin_.push_back({});
    Vec3 mn(kInfinity), mx(-kInfinity), cmn(kInfinity), cmx(-kInfinity);
    for (size_t i = begin; i < end; ++i) {
        mn = glm::min(mn, work_[i].mn);
        mx = glm::max(mx, work_[i].mx);
        cmn = glm::min(cmn, work_[i].c);
        cmx = glm::max(cmx, work_[i].c);
    }
    auto makeLeaf = [&] {
        BinNode& n = bin_[static_cast<size_t>(index)];
        n.mn = mn;
        n.mx = mx;
        n.next = static_cast<int32_t>(items_.size());
        n.count = static_cast<int32_t>(end - begin);
        for (size_t i = begin; i < end; ++i) items_.push_back(work_[i].body);
        return index;
    };
    const size_t count = end - begin;
    Vec3 ce = cmx - cmn;
    int axis = ce.x >= ce.y && ce.x >= ce.z ? 0 : (ce.y >= ce.z ? 1 : 2);
    // Centres that nearly coincide can't be told apart by position, so they share a leaf however
    // many there are. The depth limit may also leave more than kLeafItems in one.
    if (count <= 1 || depth >= kMaxDepth || ce[axis] <= 1e-6f) return makeLeaf();

    // Binned surface-area split along the widest spread of centres.
    struct Bin {
        Vec3 mn{kInfinity}, mx{-kInfinity};
        int n = 0;
    } bins[kBins];
    const float scale = kBins / ce[axis];
    auto binOf = [&](const Item& it) {
        // With cmn = 0 and a spread of 6 the scale is 2: a centre at 2.6 falls in bin 5, and one
        // at 6 would give 12, hence the clamp to 11.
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
    // Sums up from the right, so entry i covers bins i to the last. Entry 0 is left unset, as a
    // split keeps at least one bin on the left.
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
        // A split with an empty side separates nothing.
        if (ln == 0 || rightCount[i + 1] == 0) continue;
        float cost = HalfArea(lmn, lmx) * static_cast<float>(ln) +
                     rightArea[i + 1] * static_cast<float>(rightCount[i + 1]);
        if (cost < bestCost) {
            bestCost = cost;
            bestSplit = i;
        }
    }
    // A box much bigger than the rest (a floor under a level) lands in some bin and swells that whole
    // side to its size: every ray then walks that side. Setting it apart can be cheaper.
    size_t big = begin;
    for (size_t i = begin + 1; i < end; ++i)
        if (HalfArea(work_[i].mn, work_[i].mx) > HalfArea(work_[big].mn, work_[big].mx)) big = i;
    Vec3 smn(kInfinity), smx(-kInfinity);
    for (size_t i = begin; i < end; ++i)
        if (i != big) {
            smn = glm::min(smn, work_[i].mn);
            smx = glm::max(smx, work_[i].mx);
        }
    // A floor of half area 100 over nine crates bounded by 10 costs 100 + 10 * 9 = 190 when set
    // apart.
    const float apartCost =
        HalfArea(work_[big].mn, work_[big].mx) + HalfArea(smn, smx) * static_cast<float>(count - 1);
    const bool apart = apartCost < bestCost;
    if (apart) bestCost = apartCost;

    const float leafCost = HalfArea(mn, mx) * static_cast<float>(count);
    // Small ranges split only when that beats testing every item in one leaf; larger ones split
    // regardless.
    if (count <= kLeafItems && ((bestSplit < 0 && !apart) || bestCost >= leafCost)) return makeLeaf();

    size_t mid;
    if (apart) {
        std::swap(work_[begin], work_[big]);
        mid = begin + 1;
    } else if (bestSplit >= 0) {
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
    // An empty side would hand the whole range on unchanged, so the middle is used instead.
    if (mid == begin || mid == end) mid = begin + count / 2;

    BuildRange(begin, mid, depth + 1);
    int right = BuildRange(mid, end, depth + 1);
    BinNode& n = bin_[static_cast<size_t>(index)];
    n.mn = mn;
    n.mx = mx;
    n.next = right;
    n.count = 0;
    return index;
}

}  // namespace ash::physics
