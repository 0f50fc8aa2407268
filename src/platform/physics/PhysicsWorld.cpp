/*
 * Keeps one Body per enabled collider and mirrors its transform and fields into Bullet objects and
 * search structures. Settled bodies sit in a fixed tree, while new or moved ones go to a loose
 * list until a rebuild takes them in; triggers also have a tree of their own. Add and SyncBody
 * place a body, then mark it loose, dirty and hot, and FullSync cools hot bodies and rebuilds the
 * tree when enough has changed. These structures hold plain pointers to bodies owned by bodies_,
 * so Remove must clear each one before freeing a body. The frame loop runs the trigger pass in
 * fixed steps and a full synchronisation after Update.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorldShared.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace physics {

namespace {
// The first world constructed; a later one does not replace it while it exists.
World* g_world = nullptr;
// A body that moved stays checked on every query for this many full synchronisations.
constexpr int kHotSyncs = 3;

bool BeingDestroyed(const Collider& c) {
    return c.destroyPending() || !Alive(c.gameObjectPtr());
}

}  // namespace

bool Alive(const GameObject* go) {
    if (!go || !go->isLiveScene()) return false;
    // A pending destruction anywhere up the parent chain takes this object with it.
    for (const GameObject* g = go; g; g = g->parent())
        if (g->destroyPending()) return false;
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
    // Boxes are refreshed one at a time in ApplyPlacement instead of all together by Bullet.
    world_->setForceUpdateAllAabbs(false);
    if (!g_world) g_world = this;
}

World::~World() {
    for (auto& b : bodies_) {
        world_->removeCollisionObject(&b->object);
        // A collider can outlive the world, so its back pointer is cleared before the body is
        // freed.
        if (b->collider) b->collider->body_ = nullptr;
    }
    bodies_.clear();
    // The Bullet world uses the broadphase and dispatcher, so it goes before them.
    world_.reset();
    if (g_world == this) g_world = nullptr;
}

World* World::Current() {
    return g_world;
}

size_t World::touchingPairs() const {
    size_t n = 0;
    for (auto& b : bodies_) n += b->touching.size();
    // Each pair is listed by both of its bodies: three pairs make six entries.
    return n / 2;
}

// Reads placed.desc, so the new placement must be stored before this is called.
void World::RebuildShape(Body& b) {
    const ShapeDesc& d = b.placed.desc;
    std::unique_ptr<btCollisionShape> shape;
    switch (d.kind) {
        case ShapeKind::Box: {
            Vec3 h = glm::max(d.halfExtents, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // Bullet's usual margin of 0.04 would be thicker than a thin box. A smallest half
            // extent of 0.02 gets a margin of 0.01.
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
            // The scale is baked into the vertices, so a new scale needs a new shape.
            for (const Vec3& v : mv) b.meshVerts.push_back(ToBt(v * d.meshScale));
            // Triples with an index out of range are dropped, as is an incomplete one at the end.
            for (size_t i = 0; i + 2 < mt.size(); i += 3)
                if (mt[i] >= 0 && mt[i] < n && mt[i + 1] >= 0 && mt[i + 1] < n && mt[i + 2] >= 0 &&
                    mt[i + 2] < n)
                    b.meshTris.insert(b.meshTris.end(), {mt[i], mt[i + 1], mt[i + 2]});
            // Bullet keeps pointers into these arrays without copying, so they live in the Body
            // and must not change while the shape is in use.
            b.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(b.meshTris.size() / 3), b.meshTris.data(), 3 * static_cast<int>(sizeof(int)),
                n, reinterpret_cast<btScalar*>(b.meshVerts.data()), static_cast<int>(sizeof(btVector3)));
            shape = std::make_unique<btBvhTriangleMeshShape>(b.meshArray.get(), true);
            break;
        }
    }
    // The object is switched to the new shape before the assignment below frees the old one.
    b.object.setCollisionShape(shape.get());
    b.shape = std::move(shape);
}

// Keeps the trigger tree in line with the trigger flag and box: inserts, moves or removes the
// leaf. The box must be current when this runs.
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

// The fixed tree cannot follow a moving body, so its slot is forgotten and the body is listed
// separately. The flag keeps it from being listed twice.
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
    // Waits until a rebuild pays off: with a tree size of 1600, more than 50 settled loose bodies
    // or more than 400 forgotten slots. Small trees use 8 and 16.
    if (settled <= std::max<size_t>(8, n / 32) && tree_.forgotten() <= std::max<size_t>(16, n / 4)) return;
    std::vector<Body*> still;
    still.reserve(bodies_.size());
    loose_.clear();
    for (auto& b : bodies_) {
        // Hot bodies stay loose, since they would probably leave the new tree again at once.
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
    // A mesh takes its box from the Bullet shape, so any rebuild of the shape has to come first.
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
    // Adding a collider twice does nothing.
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
    // A mesh needs at least one triangle with valid indices. Otherwise body_ stays null; an empty
    // index list is skipped without a warning.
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
    // Bullet computes the object's first box while adding it, so the transform must be set by
    // then.
    b.object.setWorldTransform(btTransform(ToBt(b.placed.rot), ToBt(b.placed.pos)));
    world_->addCollisionObject(&b.object, 1, 0);
    b.layer_ = b.go->layer & 31;
    ApplyPlacement(b);
    // Records the joining order, which the position in bodies_ cannot do because Remove reorders
    // that list.
    b.seq = nextSeq_++;
    b.index = bodies_.size();
    c.body_ = &b;
    // Only the owning pointer moves, so &b stays valid here and when the vector grows.
    bodies_.push_back(std::move(body));
    MakeLoose(b);
    MarkDirty(b);
    b.hot = kHotSyncs;
    b.inHot = true;
    hot_.push_back(&b);
}

// Ends the contacts, unhooks the body from every list and tree, and frees it. Exit events are
// collected first and sent last, when the world no longer refers to the body.
void World::Remove(Collider& c) {
    Body* b = c.body_;
    if (!b) return;
    // A collider being destroyed has its exits delivered before this returns; one that is merely
    // leaving has them queued.
    bool immediate = BeingDestroyed(c);
    std::vector<TriggerEvent> exits;
    while (!b->touching.empty()) {
        Body* p = b->touching.back();
        exits.push_back({false, Ref<Collider>(&c), Ref<Collider>(p->collider)});
        // Shortens the touching list, which is what ends the loop.
        Unlink(*b, *p);
    }
    if (b->dirty) std::erase(dirty_, b);
    if (b->inHot) std::erase(hot_, b);
    if (b->inLoose) std::erase(loose_, b);
    if (b->treeSlot >= 0) tree_.Forget(b->treeSlot);
    if (b->triggerLeaf) triggers_.remove(b->triggerLeaf);
    world_->removeCollisionObject(&b->object);
    size_t i = b->index;
    // The last body fills the gap, so removal needs no shifting: taking index 1 out of four moves
    // the body at 3 to 1, and its index must follow.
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

// Brings one body up to date and returns whether anything changed. With checkFields false, an
// unchanged transform version ends it at once, so edits to size, layer or trigger flag go
// unnoticed.
bool World::SyncBody(Body& b, bool checkFields) {
    const Transform& t = *b.transform;
    uint64_t v = t.version();
    bool moved = v != b.version;
    if (!moved && !checkFields) return false;
    // The cached scale is still valid when the transform has not changed.
    if (moved) b.scale = t.lossyScale();
    ShapeDesc d;
    b.collider->Describe(d, b.scale);
    bool geometry = !d.SameGeometry(b.placed.desc);
    bool filter = d.trigger != b.placed.desc.trigger || (b.go->layer & 31) != b.layer_;
    // The offset is compared separately because moving the centre needs a new placement but no new
    // shape.
    if (!moved && !geometry && !filter && d.offset == b.placed.desc.offset) return false;
    b.version = v;
    b.placed = PlaceCollider(*b.collider, d);
    b.layer_ = b.go->layer & 31;
    MakeLoose(b);
    // Comes before ApplyPlacement, which may read the box from the shape.
    if (geometry) RebuildShape(b);
    ApplyPlacement(b);
    MarkDirty(b);
    // Each change restarts the countdown, so a body that keeps moving stays hot.
    b.hot = kHotSyncs;
    if (!b.inHot) {
        b.inHot = true;
        hot_.push_back(&b);
    }
    return true;
}

void World::FullSync() {
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], true);
    // A body found moved by the loop above drops from 3 to 2 here and cools two still
    // synchronisations later. When one is removed, the last takes its slot, so i stays put to look
    // at it too.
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
    // Runs after the cooling, so bodies that have just settled can enter the tree.
    MaybeRebuildTree();
}

// The list does not grow during the loop, since its members are already hot. A settled body that
// moves is left for FullSync.
void World::HotSync() {
    for (size_t i = 0; i < hot_.size(); ++i) SyncBody(*hot_[i], true);
}

void World::OptimizeTrees() {
    // Proxies are never staged into the fixed tree (that would mean looking for pairs): keep the tree
    // in shape ourselves, rebuilding it whole after many additions (a level loading).
    btDbvt& tree = broadphase_->m_sets[0];
    // The count may drift either way: after 800 leaves, a change of more than 100 rebuilds the
    // tree. Below that, each call makes a few incremental passes, 9 for 800 leaves.
    if (std::abs(tree.m_leaves - optimizedLeaves_) > std::max(64, optimizedLeaves_ / 8)) {
        tree.optimizeTopDown();
        optimizedLeaves_ = tree.m_leaves;
    } else {
        tree.optimizeIncremental(1 + tree.m_leaves / 100);
    }
}

}  // namespace physics

// ---- the frame-loop service ------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<physics::World>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// The step length is not used; the pass depends only on where the colliders are.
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
// Initialising this constant registers the factory, so the engine can create the service without
// naming it; the comma expression merely supplies the value true.
[[maybe_unused]] const bool kRegistered =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<PhysicsWorld>(); }), true);
}

}  // namespace ash
