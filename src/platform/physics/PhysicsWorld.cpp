#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace ash {

namespace physics {

namespace {
World* g_world = nullptr;
// A body that moved stays checked on every query for this many full synchronisations.
constexpr int kHotSyncs = 3;
constexpr float kTouchTolerance = 1e-4f;

Body* BodyOfProxy(const btBroadphaseProxy* p) {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

Body* BodyOfObject(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

bool BeingDestroyed(const Collider& c) {
    return c.destroyPending() || !Alive(c.gameObjectPtr());
}

bool AabbOverlap(const Body& a, const Body& b) {
    return a.aabbMin.x <= b.aabbMax.x && b.aabbMin.x <= a.aabbMax.x && a.aabbMin.y <= b.aabbMax.y &&
           b.aabbMin.y <= a.aabbMax.y && a.aabbMin.z <= b.aabbMax.z && b.aabbMin.z <= a.aabbMax.z;
}

struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<Body*>* out;
    bool process(const btBroadphaseProxy* p) override {
        if (Body* b = BodyOfProxy(p)) out->push_back(b);
        return true;
    }
};

struct TriggerCollector : btDbvt::ICollide {
    std::vector<Body*>* out;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<Body*>(leaf->data)); }
};

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= kTouchTolerance) touching = true;
        return 0;
    }
};

// Clips the ray [0, tmax] to a box; false when it misses.
bool ClipToBox(const Vec3& o, const Vec3& d, const Vec3& mn, const Vec3& mx, float& t0, float& t1) {
    t0 = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float a = (mn[i] - o[i]) * inv, b = (mx[i] - o[i]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

struct MeshRayCallback : btTriangleRaycastCallback {
    float best = 1;
    btVector3 normal{0, 0, 0};
    bool hit = false;
    MeshRayCallback(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, 0) {}
    btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
        if (fraction < best) {
            best = fraction;
            normal = n;
            hit = true;
        }
        return fraction;
    }
};

// Ray against a triangle mesh body; both faces count.
bool RayMesh(const Body& b, const Vec3& o, const Vec3& d, float tmax, float& t, Vec3& n) {
    float t0, t1 = tmax;
    // Padded: a flat mesh has a flat box, which would clip the ray to nothing.
    if (!ClipToBox(o, d, b.aabbMin - Vec3(0.01f), b.aabbMax + Vec3(0.01f), t0, t1)) return false;
    const btTransform& tr = b.object.getWorldTransform();
    btTransform inv = tr.inverse();
    btVector3 from = inv * ToBt(o + d * t0), to = inv * ToBt(o + d * t1);
    MeshRayCallback cb(from, to);
    static_cast<btBvhTriangleMeshShape*>(b.shape.get())->performRaycast(&cb, from, to);
    if (!cb.hit) return false;
    t = t0 + cb.best * (t1 - t0);
    Vec3 wn = FromBt(tr.getBasis() * cb.normal);
    float len = glm::length(wn);
    n = len > 0 ? wn / len : -d;
    return true;
}

}  // namespace

bool Alive(const GameObject* go) {
    if (!go || !go->isLiveScene()) return false;
    for (const GameObject* g = go; g; g = g->parent())
        if (g->destroyPending()) return false;
    return true;
}

void ForEachListener(GameObject* go, const std::function<void(Component&)>& f) {
    if (!Alive(go) || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    targets.reserve(go->components().size());
    for (auto& c : go->components()) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->destroyPending()) continue;
        if (!Alive(go) || !go->activeInHierarchy()) return;
        f(*c);
    }
}

bool QueryFilter::Accept(const Body& b) const {
    if (&b == self) return false;
    if (ignoreObject && b.go == ignoreObject) return false;
    int layer = b.layer();
    if (!((static_cast<unsigned>(layerMask) >> layer) & 1u)) return false;
    if (b.trigger() ? (!hitTriggers || solidsOnly) : triggersOnly) return false;
    if (collideLayer >= 0 && g_world && !g_world->LayersCollide(collideLayer, layer)) return false;
    if (exclude && std::find(exclude->begin(), exclude->end(), &b) != exclude->end()) return false;
    return true;
}

World::World() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // The broadphase only serves as a tree for our own traversals: no pair bookkeeping.
    pairCache_ = std::make_unique<btNullPairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairCache_.get());
    // We find contacts ourselves: moving a proxy must not go looking for pairs.
    broadphase_->m_deferedcollide = true;
    world_ = std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get());
    world_->setForceUpdateAllAabbs(false);
    if (!g_world) g_world = this;
}

World::~World() {
    for (auto& b : bodies_) {
        world_->removeCollisionObject(&b->object);
        if (b->collider) b->collider->body_ = nullptr;
    }
    bodies_.clear();
    world_.reset();
    if (g_world == this) g_world = nullptr;
}

World* World::Current() {
    return g_world;
}

size_t World::touchingPairs() const {
    size_t n = 0;
    for (auto& b : bodies_) n += b->touching.size();
    return n / 2;
}

void World::RebuildShape(Body& b) {
    const ShapeDesc& d = b.placed.desc;
    std::unique_ptr<btCollisionShape> shape;
    switch (d.kind) {
        case ShapeKind::Box: {
            Vec3 h = glm::max(d.halfExtents, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
            shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            shape = std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
            break;
        case ShapeKind::Capsule: {
            float r = std::max(d.radius, 1e-4f), h = 2 * d.halfHeight;
            if (d.axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (d.axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
        case ShapeKind::Mesh: {
            b.meshVerts.clear();
            b.meshTris.clear();
            const auto& mv = d.mesh->vertices;
            const auto& mt = d.mesh->triangles;
            const int n = static_cast<int>(mv.size());
            for (const Vec3& v : mv) b.meshVerts.push_back(ToBt(v * d.meshScale));
            for (size_t i = 0; i + 2 < mt.size(); i += 3)
                if (mt[i] >= 0 && mt[i] < n && mt[i + 1] >= 0 && mt[i + 1] < n && mt[i + 2] >= 0 &&
                    mt[i + 2] < n)
                    b.meshTris.insert(b.meshTris.end(), {mt[i], mt[i + 1], mt[i + 2]});
            b.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(b.meshTris.size() / 3), b.meshTris.data(), 3 * static_cast<int>(sizeof(int)),
                n, reinterpret_cast<btScalar*>(b.meshVerts.data()), static_cast<int>(sizeof(btVector3)));
            shape = std::make_unique<btBvhTriangleMeshShape>(b.meshArray.get(), true);
            break;
        }
    }
    b.object.setCollisionShape(shape.get());
    b.shape = std::move(shape);
}

void World::UpdateTriggerLeaf(Body& b) {
    if (!b.trigger()) {
        if (b.triggerLeaf) triggers_.remove(b.triggerLeaf);
        b.triggerLeaf = nullptr;
        return;
    }
    btDbvtVolume v = btDbvtVolume::FromMM(ToBt(b.aabbMin), ToBt(b.aabbMax));
    if (b.triggerLeaf)
        triggers_.update(b.triggerLeaf, v);
    else
        b.triggerLeaf = triggers_.insert(v, &b);
}

void World::MakeLoose(Body& b) {
    if (b.treeSlot >= 0) {
        tree_.Forget(b.treeSlot);
        b.treeSlot = -1;
    }
    if (!b.inLoose) {
        b.inLoose = true;
        loose_.push_back(&b);
    }
}

void World::MaybeRebuildTree() {
    size_t settled = 0;
    for (Body* b : loose_) settled += !b->inHot;
    const size_t n = tree_.size();
    if (settled <= std::max<size_t>(8, n / 32) && tree_.forgotten() <= std::max<size_t>(16, n / 4)) return;
    std::vector<Body*> still;
    still.reserve(bodies_.size());
    loose_.clear();
    for (auto& b : bodies_) {
        b->inLoose = b->inHot;
        if (b->inHot)
            loose_.push_back(b.get());
        else
            still.push_back(b.get());
    }
    tree_.Build(still);
}

void World::ApplyPlacement(Body& b) {
    btTransform tr(ToBt(b.placed.rot), ToBt(b.placed.pos));
    b.object.setWorldTransform(tr);
    if (b.placed.desc.kind == ShapeKind::Mesh) {
        btVector3 mn, mx;
        b.shape->getAabb(tr, mn, mx);
        b.aabbMin = FromBt(mn);
        b.aabbMax = FromBt(mx);
    } else {
        ShapeAabb(b.placed, b.aabbMin, b.aabbMax);
    }
    if (b.object.getBroadphaseHandle()) world_->updateSingleAabb(&b.object);
    UpdateTriggerLeaf(b);
}

void World::MarkDirty(Body& b) {
    if (!b.dirty) {
        b.dirty = true;
        dirty_.push_back(&b);
    }
}

void World::Add(Collider& c) {
    if (c.body_ || !c.gameObjectPtr()) return;
    auto body = std::make_unique<Body>();
    Body& b = *body;
    b.collider = &c;
    b.go = c.gameObjectPtr();
    b.transform = &c.transform();
    const Transform& t = *b.transform;
    b.version = t.version();
    b.scale = t.lossyScale();
    ShapeDesc d;
    c.Describe(d, b.scale);
    if (d.kind == ShapeKind::Mesh) {
        bool any = false;
        const int n = static_cast<int>(d.mesh->vertices.size());
        const auto& mt = d.mesh->triangles;
        for (size_t i = 0; i + 2 < mt.size() && !any; i += 3)
            any =
                mt[i] >= 0 && mt[i] < n && mt[i + 1] >= 0 && mt[i + 1] < n && mt[i + 2] >= 0 && mt[i + 2] < n;
        if (!any) {
            if (!mt.empty())
                Log::Warn("MeshCollider on '{}' has no valid triangles; it stays out of the physics world",
                          b.go->Path());
            return;
        }
    }
    b.placed = PlaceCollider(c, d);
    RebuildShape(b);
    b.object.setUserPointer(&b);
    b.object.setWorldTransform(btTransform(ToBt(b.placed.rot), ToBt(b.placed.pos)));
    world_->addCollisionObject(&b.object, 1, 0);
    b.layer_ = b.go->layer & 31;
    ApplyPlacement(b);
    b.seq = nextSeq_++;
    b.index = bodies_.size();
    c.body_ = &b;
    bodies_.push_back(std::move(body));
    MakeLoose(b);
    MarkDirty(b);
    b.hot = kHotSyncs;
    b.inHot = true;
    hot_.push_back(&b);
}

void World::Remove(Collider& c) {
    Body* b = c.body_;
    if (!b) return;
    bool immediate = BeingDestroyed(c);
    std::vector<TriggerEvent> exits;
    while (!b->touching.empty()) {
        Body* p = b->touching.back();
        exits.push_back({false, Ref<Collider>(&c), Ref<Collider>(p->collider)});
        Unlink(*b, *p);
    }
    if (b->dirty) std::erase(dirty_, b);
    if (b->inHot) std::erase(hot_, b);
    if (b->inLoose) std::erase(loose_, b);
    if (b->treeSlot >= 0) tree_.Forget(b->treeSlot);
    if (b->triggerLeaf) triggers_.remove(b->triggerLeaf);
    world_->removeCollisionObject(&b->object);
    size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();  // frees b
    c.body_ = nullptr;
    for (auto& e : exits) {
        if (immediate)
            Deliver(e);
        else
            deferred_.push_back(std::move(e));
    }
}

void World::Link(Body& a, Body& b) {
    a.touching.push_back(&b);
    b.touching.push_back(&a);
}

void World::Unlink(Body& a, Body& b) {
    std::erase(a.touching, &b);
    std::erase(b.touching, &a);
}

bool World::SyncBody(Body& b, bool checkFields) {
    const Transform& t = *b.transform;
    uint64_t v = t.version();
    bool moved = v != b.version;
    if (!moved && !checkFields) return false;
    if (moved) b.scale = t.lossyScale();
    ShapeDesc d;
    b.collider->Describe(d, b.scale);
    bool geometry = !d.SameGeometry(b.placed.desc);
    bool filter = d.trigger != b.placed.desc.trigger || (b.go->layer & 31) != b.layer_;
    if (!moved && !geometry && !filter && d.offset == b.placed.desc.offset) return false;
    b.version = v;
    b.placed = PlaceCollider(*b.collider, d);
    b.layer_ = b.go->layer & 31;
    MakeLoose(b);
    if (geometry) RebuildShape(b);
    ApplyPlacement(b);
    MarkDirty(b);
    b.hot = kHotSyncs;
    if (!b.inHot) {
        b.inHot = true;
        hot_.push_back(&b);
    }
    return true;
}

void World::FullSync() {
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], true);
    for (size_t i = 0; i < hot_.size();) {
        Body* b = hot_[i];
        if (--b->hot <= 0) {
            b->inHot = false;
            hot_[i] = hot_.back();
            hot_.pop_back();
        } else {
            ++i;
        }
    }
    MaybeRebuildTree();
}

void World::HotSync() {
    for (size_t i = 0; i < hot_.size(); ++i) SyncBody(*hot_[i], true);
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
        if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), r))
            return r.distance - ca->getMargin() - cb->getMargin() <= kTouchTolerance;
        return true;  // the cores overlap (or touch too closely to separate)
    }
    TouchCallback cb;
    world_->contactPairTest(&a.object, &b.object, cb);
    return cb.touching;
}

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
    for (int guard = 0; guard < 64 && !deferred_.empty(); ++guard) {
        auto list = std::move(deferred_);
        deferred_.clear();
        for (auto& e : list) Deliver(e);
    }
}

namespace {
// The trigger side speaks first.
TriggerEvent MakeEvent(bool enter, Body& x, Body& y) {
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
            if (c == d || (!d->trigger() && !c->trigger()) || c->go == d->go) continue;
            if (c->dirty && c->dirtyRank < d->dirtyRank) continue;
            if (!LayersCollide(d->layer(), c->layer()) || !AabbOverlap(*d, *c)) continue;
            if (Exact(*d, *c)) now.push_back(c);
        }
        std::sort(now.begin(), now.end(), [](const Body* a, const Body* b) { return a->seq < b->seq; });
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
    for (Body* d : dirty_) d->dirty = false;
    dirty_.clear();
    auto events = std::move(events_);
    events_.clear();
    for (auto& e : events) Deliver(e);
}

void World::OptimizeTrees() {
    // Proxies are never staged into the fixed tree (that would mean looking for pairs): keep the tree
    // in shape ourselves, rebuilding it whole after many additions (a level loading).
    btDbvt& tree = broadphase_->m_sets[0];
    if (std::abs(tree.m_leaves - optimizedLeaves_) > std::max(64, optimizedLeaves_ / 8)) {
        tree.optimizeTopDown();
        optimizedLeaves_ = tree.m_leaves;
    } else {
        tree.optimizeIncremental(1 + tree.m_leaves / 100);
    }
}

void World::TouchFromSweep(Body& mover, Body& other) {
    MarkDirty(mover);
    if (std::find(mover.touching.begin(), mover.touching.end(), &other) != mover.touching.end()) return;
    Link(mover, other);
    Deliver(MakeEvent(true, mover, other));
}

// ---- queries -------------------------------------------------------------------------------

template <class F>
void World::EachOnRay(const Vec3& o, const Vec3& d, float& tmax, const QueryFilter& f, F&& hit) {
    auto test = [&](Body& b, float& limit) {
        if (!f.Accept(b)) return;
        float t;
        Vec3 n;
        if (RayBody(b, o, d, limit, t, n)) hit(b, t, n, limit);
    };
    tree_.Traverse(o, d, tmax, test);
    for (Body* b : loose_) {
        float t0, t1 = tmax;
        if (ClipToBox(o, d, b->aabbMin, b->aabbMax, t0, t1)) test(*b, tmax);
    }
}

bool World::RayBody(const Body& b, const Vec3& o, const Vec3& d, float maxDist, float& t, Vec3& n) const {
    return b.placed.desc.kind == ShapeKind::Mesh ? RayMesh(b, o, d, maxDist, t, n)
                                                 : RayPrimitive(b.placed, o, d, maxDist, t, n);
}

bool World::RayClosest(const Vec3& o, const Vec3& d, float maxDist, const QueryFilter& f, RaycastHit& hit) {
    HotSync();
    if (d == Vec3(0, 0, 0) || !(maxDist >= 0)) return false;
    float tmax = maxDist;
    Body* best = nullptr;
    Vec3 bestN(0, 0, 0);
    EachOnRay(o, d, tmax, f, [&](Body& b, float t, const Vec3& n, float& limit) {
        if (t < limit || !best || b.seq < best->seq) {
            limit = t;
            best = &b;
            bestN = n;
        }
    });
    if (!best) return false;
    hit.distance = tmax;
    hit.point = o + d * tmax;
    hit.normal = bestN;
    hit.collider = best->collider;
    return true;
}

void World::RayAll(const Vec3& o, const Vec3& d, float maxDist, const QueryFilter& f,
                   std::vector<RaycastHit>& out) {
    HotSync();
    if (d == Vec3(0, 0, 0) || !(maxDist >= 0)) return;
    float tmax = maxDist;
    std::vector<std::pair<uint64_t, RaycastHit>> found;
    EachOnRay(o, d, tmax, f, [&](Body& b, float t, const Vec3& n, float&) {
        RaycastHit r;
        r.distance = t;
        r.point = o + d * t;
        r.normal = n;
        r.collider = b.collider;
        found.emplace_back(b.seq, std::move(r));
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first < b.first;
    });
    for (auto& [seq, r] : found) out.push_back(std::move(r));
}

namespace {
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const QueryFilter* filter = nullptr;
    btVector3 dir{0, 0, 0};
    bool rejectSeparating = false;
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Body* b = BodyOfProxy(proxy);
        return b && filter->Accept(*b);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        if (rejectSeparating && n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            hitObject = r.m_hitCollisionObject;
            normal = n;
            point = r.m_hitPointLocal;
        }
        return r.m_hitFraction;
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const QueryFilter* filter = nullptr;
    const btCollisionObject* probe = nullptr;
    float tolerance = 0;
    std::vector<const Body*>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Body* b = BodyOfProxy(proxy);
        return b && filter->Accept(*b);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() >= -tolerance) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        const Body* b = BodyOfObject(other);
        if (b && std::find(out->begin(), out->end(), b) == out->end()) out->push_back(b);
        return 0;
    }
};

struct ContactsCallback : btCollisionWorld::ContactResultCallback {
    const QueryFilter* filter = nullptr;
    const btCollisionObject* probe = nullptr;
    std::vector<World::Contact>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Body* b = BodyOfProxy(proxy);
        return b && filter->Accept(*b);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= 0) return 0;
        bool probeIsA = w0->getCollisionObject() == probe;
        Vec3 n = FromBt(cp.m_normalWorldOnB) * (probeIsA ? 1.f : -1.f);
        Body* b = BodyOfObject(probeIsA ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!b) return 0;
        for (auto& c : *out)
            if (c.body == b) {
                if (depth > c.depth) {
                    c.depth = depth;
                    c.normal = n;
                }
                return 0;
            }
        out->push_back({b, n, depth});
        return 0;
    }
};
}  // namespace

World::SweepResult World::Sweep(const btConvexShape& shape, const Quat& rot, const Vec3& from, const Vec3& to,
                                const QueryFilter& f, bool skipInitialOverlaps, bool rejectSeparating) {
    HotSync();
    SweepResult res;
    Vec3 motion = to - from;
    float len = glm::length(motion);
    if (len < 1e-7f) return res;
    std::vector<const Body*> excluded;
    QueryFilter filter = f;
    if (skipInitialOverlaps) {
        Penetrating(shape, rot, from, f, kTouchTolerance, excluded);
        if (!excluded.empty()) filter.exclude = &excluded;
    }
    SweepCallback cb;
    cb.filter = &filter;
    cb.dir = ToBt(motion / len);
    cb.rejectSeparating = rejectSeparating;
    btQuaternion q = ToBt(rot);
    world_->convexSweepTest(&shape, btTransform(q, ToBt(from)), btTransform(q, ToBt(to)), cb, 0.f);
    if (!cb.hitObject) return res;
    res.hit = true;
    res.fraction = cb.m_closestHitFraction;
    res.normal = FromBt(cb.normal);
    res.point = FromBt(cb.point);
    res.body = BodyOfObject(cb.hitObject);
    return res;
}

void World::Penetrating(const btCollisionShape& shape, const Quat& rot, const Vec3& pos, const QueryFilter& f,
                        float tolerance, std::vector<const Body*>& out) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
    PenetrationCallback cb;
    cb.filter = &f;
    cb.probe = &probe;
    cb.tolerance = tolerance;
    cb.out = &out;
    world_->contactTest(&probe, cb);
}

void World::Contacts(btCollisionObject& probe, const QueryFilter& f, std::vector<Contact>& out) {
    ContactsCallback cb;
    cb.filter = &f;
    cb.probe = &probe;
    cb.out = &out;
    world_->contactTest(&probe, cb);
}

void World::OverlapSphere(const Vec3& c, float r, const QueryFilter& f, std::vector<Collider*>& out) {
    HotSync();
    if (!(r >= 0)) return;
    std::vector<Body*> candidates;
    AabbCollector collect;
    collect.out = &candidates;
    broadphase_->aabbTest(ToBt(c - Vec3(r)), ToBt(c + Vec3(r)), collect);
    std::sort(candidates.begin(), candidates.end(),
              [](const Body* a, const Body* b) { return a->seq < b->seq; });
    btSphereShape sphere(std::max(r, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c)));
    for (Body* b : candidates) {
        if (!f.Accept(*b)) continue;
        bool hit;
        if (b->placed.desc.kind == ShapeKind::Mesh) {
            TouchCallback cb;
            world_->contactPairTest(&probe, &b->object, cb);
            hit = cb.touching;
        } else {
            hit = SpherePrimitiveOverlap(b->placed, c, r);
        }
        if (hit) out.push_back(b->collider);
    }
}

float World::WorldReach(const Vec3& o) const {
    Vec3 mn(kInfinity), mx(-kInfinity);
    bool any = false;
    for (int s = 0; s < 2; ++s)
        if (const btDbvtNode* root = broadphase_->m_sets[s].m_root) {
            mn = glm::min(mn, FromBt(root->volume.Mins()));
            mx = glm::max(mx, FromBt(root->volume.Maxs()));
            any = true;
        }
    if (!any) return 0;
    Vec3 far = glm::max(glm::abs(mn - o), glm::abs(mx - o));
    return glm::length(far) + 1.f;
}

}  // namespace physics

// ---- the frame-loop service ------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<physics::World>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float) {
    world_->TriggerPass();
}
void PhysicsWorld::PostUpdate() {
    world_->FullSync();
}

size_t PhysicsWorld::colliderCount() const {
    return world_->bodyCount();
}
size_t PhysicsWorld::triggerPairCount() const {
    return world_->touchingPairs();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<PhysicsWorld>(); }), true);
}

}  // namespace ash
