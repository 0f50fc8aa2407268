// The physics world's trigger pass: which volumes touch what after each fixed step, and the enter/exit
// calls that follow.
#include "platform/physics/PhysicsWorldShared.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace ash::physics {

namespace {

bool AabbOverlap(const Body& a, const Body& b) {
    // The comparisons are inclusive, so boxes that share only a face still go on to the exact
    // test.
    return a.aabbMin.x <= b.aabbMax.x && b.aabbMin.x <= a.aabbMax.x && a.aabbMin.y <= b.aabbMax.y &&
           b.aabbMin.y <= a.aabbMax.y && a.aabbMin.z <= b.aabbMax.z && b.aabbMin.z <= a.aabbMax.z;
}

struct TriggerCollector : btDbvt::ICollide {
    std::vector<Body*>* out;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<Body*>(leaf->data)); }
};

}  // namespace

void ForEachListener(GameObject* go, const std::function<void(Component&)>& f) {
    if (!Alive(go) || !go->activeInHierarchy()) return;
    // f may add or destroy components, so the loop walks a copied list of references and looks
    // each one up again just before its call. A component added meanwhile isn't called this time.
    std::vector<Ref<Component>> targets;
    targets.reserve(go->components().size());
    for (auto& c : go->components()) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->destroyPending()) continue;
        // An earlier call may have destroyed or deactivated the whole object, which ends the round
        // and not just this component's turn.
        if (!Alive(go) || !go->activeInHierarchy()) return;
        f(*c);
    }
}

// The touching lists mirror each other, so both change together. Link doesn't look for duplicates;
// its callers check first.
void World::Link(Body& a, Body& b) {
    a.touching.push_back(&b);
    b.touching.push_back(&a);
}

void World::Unlink(Body& a, Body& b) {
    std::erase(a.touching, &b);
    std::erase(b.touching, &a);
}

bool World::Exact(Body& a, Body& b) {
    const ShapeDesc& da = a.placed.desc;
    const ShapeDesc& db = b.placed.desc;
    const bool meshes = da.kind == ShapeKind::Mesh || db.kind == ShapeKind::Mesh;
    if (!meshes) {
        if (da.kind == ShapeKind::Sphere) return SpherePrimitiveOverlap(b.placed, a.placed.pos, da.radius);
        if (db.kind == ShapeKind::Sphere) return SpherePrimitiveOverlap(a.placed, b.placed.pos, db.radius);
        if (da.kind == ShapeKind::Box && db.kind == ShapeKind::Box) return BoxBoxOverlap(a.placed, b.placed);
        // Distance between the shapes' cores, less their margins: exact, and no depth search needed.
        auto* ca = static_cast<const btConvexShape*>(a.shape.get());
        auto* cb = static_cast<const btConvexShape*>(b.shape.get());
        btGjkEpaSolver2::sResults r;
        const btTransform& ta = a.object.getWorldTransform();
        const btTransform& tb = b.object.getWorldTransform();
        // Core distance 0.08 with margins of 0.04 each leaves 0, which counts as touching.
        if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), r))
            return r.distance - ca->getMargin() - cb->getMargin() <= kTouchTolerance;
        return true;  // the cores overlap (or touch too closely to separate)
    }
    TouchCallback cb;
    world_->contactPairTest(&a.object, &b.object, cb);
    return cb.touching;
}

// Both colliders must exist at the start, or neither side is told. They are looked up again
// inside, because a listener may destroy one of them partway through.
void World::Deliver(const TriggerEvent& e) {
    if (!e.a.get() || !e.b.get()) return;
    auto notify = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
        Collider* s = self.get();
        if (!s) return;
        ForEachListener(s->gameObjectPtr(), [&](Component& c) {
            Collider* o = other.get();
            if (!o) return;
            if (e.enter)
                c.OnTriggerEnter(*o);
            else
                c.OnTriggerExit(*o);
        });
    };
    notify(e.a, e.b);
    notify(e.b, e.a);
}

void World::DeliverDeferred() {
    // A listener may defer more events while these are delivered, so each round takes the list
    // away before walking it. After 64 rounds anything left waits for the next call, so listeners
    // that keep deferring can't hang the step.
    for (int guard = 0; guard < 64 && !deferred_.empty(); ++guard) {
        auto list = std::move(deferred_);
        deferred_.clear();
        for (auto& e : list) Deliver(e);
    }
}

namespace {
// The trigger side speaks first.
TriggerEvent MakeEvent(bool enter, Body& x, Body& y) {
    // With a solid of seq 2 and a trigger of seq 9, the trigger becomes a. Between two triggers
    // the lower seq does.
    bool xFirst = x.trigger() && (!y.trigger() || x.seq < y.seq);
    Body& a = xFirst ? x : y;
    Body& b = xFirst ? y : x;
    return {enter, Ref<Collider>(a.collider), Ref<Collider>(b.collider)};
}
}  // namespace

void World::TriggerPass() {
    DeliverDeferred();
    FullSync();
    OptimizeTrees();
    if (dirty_.empty()) return;
    std::sort(dirty_.begin(), dirty_.end(), [](const Body* a, const Body* b) { return a->seq < b->seq; });
    // Ranks let a pair of dirty bodies be handled once, in the turn of the lower rank. If A (0)
    // and B (1) meet, A's turn links them and records the enter; B's turn skips A in both loops
    // below.
    for (size_t i = 0; i < dirty_.size(); ++i) dirty_[i]->dirtyRank = static_cast<int>(i);
    events_.clear();
    std::vector<Body*> candidates, now;
    AabbCollector collect;
    collect.out = &candidates;
    TriggerCollector collectTriggers;
    collectTriggers.out = &candidates;
    for (Body* d : dirty_) {
        candidates.clear();
        now.clear();
        // A solid can only touch volumes; a volume can touch anything.
        if (d->trigger())
            broadphase_->aabbTest(ToBt(d->aabbMin), ToBt(d->aabbMax), collect);
        else if (triggers_.m_root)
            triggers_.collideTV(triggers_.m_root, btDbvtVolume::FromMM(ToBt(d->aabbMin), ToBt(d->aabbMax)),
                                collectTriggers);
        for (Body* c : candidates) {
            // Colliders on the same game object don't trigger each other. The checks run from
            // cheap to costly, with Exact last.
            if (c == d || (!d->trigger() && !c->trigger()) || c->go == d->go) continue;
            if (c->dirty && c->dirtyRank < d->dirtyRank) continue;
            if (!LayersCollide(d->layer(), c->layer()) || !AabbOverlap(*d, *c)) continue;
            if (Exact(*d, *c)) now.push_back(c);
        }
        std::sort(now.begin(), now.end(), [](const Body* a, const Body* b) { return a->seq < b->seq; });
        // k stands still after an exit because Unlink erases that entry and the next one moves
        // into its place. Partners of lower dirty rank are left alone: their own turn has already
        // settled the pair.
        for (size_t k = 0; k < d->touching.size();) {
            Body* p = d->touching[k];
            if ((p->dirty && p->dirtyRank < d->dirtyRank) ||
                std::find(now.begin(), now.end(), p) != now.end()) {
                ++k;
                continue;
            }
            events_.push_back(MakeEvent(false, *d, *p));
            Unlink(*d, *p);
        }
        for (Body* c : now)
            if (std::find(d->touching.begin(), d->touching.end(), c) == d->touching.end()) {
                Link(*d, *c);
                events_.push_back(MakeEvent(true, *d, *c));
            }
    }
    // Flags and lists are reset before any listener runs. A body marked dirty by a listener then
    // stays queued for the next pass instead of being wiped here.
    for (Body* d : dirty_) d->dirty = false;
    dirty_.clear();
    auto events = std::move(events_);
    events_.clear();
    for (auto& e : events) Deliver(e);
}

void World::TouchFromSweep(Body& mover, Body& other) {
    // Marking the mover makes the next pass test the pair again and raise the exit if they have
    // parted.
    MarkDirty(mover);
    if (std::find(mover.touching.begin(), mover.touching.end(), &other) != mover.touching.end()) return;
    // Linked before delivery, so a listener that sweeps again finds the pair already touching and
    // no second enter is sent.
    Link(mover, other);
    Deliver(MakeEvent(true, mover, other));
}

}  // namespace ash::physics
