// Rays and trigger bookkeeping on the stress level, side by side with Bullet and Embree on the same
// geometry.
#include "StressLevel.h"

#include "platform/physics/Physics.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"

#include "Peers.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>
#include <benchmark/benchmark.h>

#ifdef ASH_BENCH_EMBREE
#include <embree3/rtcore.h>
#endif

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace ash::bench {
namespace {

// Shared by the project, Bullet and Embree, so that all of them give up at the same distance.
constexpr float kRayLength = 4000;

// Half extents along the box's own axes; rot turns those axes into world space.
struct Box {
    Vec3 centre, half;
    Quat rot;
};

// Every box collider under `level` (floor included) as an oriented box.
std::vector<Box> BoxesOf(GameObject* level) {
    // Walks the tree with an explicit stack, and a null GetChild ends a node's children. Only
    // position, rotation and collider size are read, so an object with a scale would come out at
    // its unscaled size.
    std::vector<Box> out;
    std::vector<GameObject*> todo{level};
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        if (auto* b = g->GetComponent<BoxCollider>())
            out.push_back({g->transform().position(), b->size * 0.5f, g->transform().rotation()});
        for (size_t i = 0; g->GetChild(i); ++i) todo.push_back(g->GetChild(i));
    }
    return out;
}

// Turns the point into the box's own axes, where the test is three comparisons. A point exactly on
// a face counts as inside.
bool Inside(const Box& b, const Vec3& p) {
    Vec3 l = glm::inverse(b.rot) * (p - b.centre);
    return std::abs(l.x) <= b.half.x && std::abs(l.y) <= b.half.y && std::abs(l.z) <= b.half.z;
}

// Twelve triangles a box, wound outwards.
void Triangulate(const std::vector<Box>& boxes, std::vector<float>& verts, std::vector<unsigned>& tris) {
    // Corner numbers are bit masks: bit 0 picks +x, bit 1 +y and bit 2 +z, so corner 5 (binary
    // 101) is +x, -y, +z. The rows come in pairs for -z, +z, -y, +y, -x and +x, and depend on the
    // corner loop below numbering the same way.
    static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const Box& b : boxes) {
        // Index of this box's first corner, taken before its corners are added: 0 for the first
        // box, 8 for the second.
        const auto base = static_cast<unsigned>(verts.size() / 3);
        for (int c = 0; c < 8; ++c) {
            Vec3 l((c & 1 ? 1 : -1) * b.half.x, (c & 2 ? 1 : -1) * b.half.y, (c & 4 ? 1 : -1) * b.half.z);
            Vec3 w = b.centre + b.rot * l;
            verts.insert(verts.end(), {w.x, w.y, w.z});
        }
        for (const auto& f : faces)
            for (int k : f) tris.push_back(base + static_cast<unsigned>(k));
    }
}

struct Shot {
    Vec3 origin, dir;
};

// Shots from eye height in every direction, pitched between 30 degrees down and 10 degrees up (the
// same as BM_ClosestHitRays).
std::vector<Shot> Shots() {
    // The fixed seed gives the same shots on each run, so results can be compared between runs.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-kLevelHalf, kLevelHalf), yaw(0, 6.2831853f),
        pitch(-0.52f, 0.17f);
    std::vector<Shot> shots(4096);
    for (auto& s : shots) {
        float a = yaw(rng), p = pitch(rng);
        s.origin = {pos(rng), 1.6f, pos(rng)};
        // Unit length by construction, which lets a distance along the ray be compared directly
        // between the tracers.
        s.dir = {std::sin(a) * std::cos(p), std::sin(p), std::cos(a) * std::cos(p)};
    }
    return shots;
}

// Bullet's best static path for the same triangles: one quantised BVH triangle mesh.
struct BulletScene {
    // Own copies, because Bullet's vertex array stores pointers to the data and does not copy it.
    // They are declared before array and shape so that they are destroyed after them.
    std::vector<float> verts;
    std::vector<int> tris;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btCollisionObject object;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    // Holds pointers to the dispatcher, broadphase and configuration, so it must be declared after
    // them.
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    BulletScene(const std::vector<float>& v, const std::vector<unsigned>& t)
        : verts(v), tris(t.begin(), t.end()) {
        // The strides are in bytes: three 4-byte values make 12 for a triangle as well as for a
        // vertex.
        array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(tris.size() / 3), tris.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(verts.size() / 3), verts.data(), 3 * static_cast<int>(sizeof(float)));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        object.setCollisionShape(shape.get());
        world.addCollisionObject(&object);
        world.updateAabbs();
    }
    ~BulletScene() { world.removeCollisionObject(&object); }
    // Bullet reports a hit as a fraction of the segment, so 0.25 becomes 1000 units. On a miss the
    // fraction stays 1 and t is the full length, so the return value has to be checked first.
    bool Ray(const Shot& s, float& t) {
        btVector3 from(s.origin.x, s.origin.y, s.origin.z);
        btVector3 to = from + btVector3(s.dir.x, s.dir.y, s.dir.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        t = cb.m_closestHitFraction * kRayLength;
        return cb.hasHit();
    }
};

#ifdef ASH_BENCH_EMBREE
struct EmbreeScene {
    // Holds Embree to one thread, in keeping with a timing taken on the calling thread's clock.
    RTCDevice device = rtcNewDevice("threads=1");
    RTCScene scene = nullptr;
    EmbreeScene(const std::vector<float>& v, const std::vector<unsigned>& t) {
        scene = rtcNewScene(device);
        RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        // The buffer returned belongs to Embree and is filled by copying, so the caller's vectors
        // need not outlive the constructor.
        auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(
            g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), v.size() / 3));
        std::copy(v.begin(), v.end(), vb);
        auto* ib = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), t.size() / 3));
        std::copy(t.begin(), t.end(), ib);
        // A geometry must be committed before the scene is. Attaching gives the scene its own
        // reference, so the local one can be released at once; committing the scene builds the
        // structure the rays need.
        rtcCommitGeometry(g);
        rtcAttachGeometry(scene, g);
        rtcReleaseGeometry(g);
        rtcCommitScene(scene);
    }
    ~EmbreeScene() {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    bool Ray(const Shot& s, float& t) const {
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        RTCRayHit rh{};
        rh.ray.org_x = s.origin.x;
        rh.ray.org_y = s.origin.y;
        rh.ray.org_z = s.origin.z;
        rh.ray.dir_x = s.dir.x;
        rh.ray.dir_y = s.dir.y;
        rh.ray.dir_z = s.dir.z;
        rh.ray.tnear = 0;
        rh.ray.tfar = kRayLength;
        rh.ray.mask = ~0u;
        // Embree writes an id only on a hit, so the value set here is what tells a miss apart
        // afterwards.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(scene, &ctx, &rh);
        // rtcIntersect1 shortens tfar to the hit distance; after a miss it is still kRayLength.
        t = rh.ray.tfar;
        return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
    }
};
#endif

// Hits agree when both miss, or both hit at the same distance (a hair apart where float rounding differs).
struct Agreement {
    size_t agree = 0, total = 0;
    void Add(bool ha, float ta, bool hb, float tb) {
        ++total;
        // Distances are compared only when both hit. The tolerance is 0.001 up to one unit and
        // grows with distance after that: at 50 units it is 0.05.
        agree += ha == hb && (!ha || std::abs(ta - tb) <= 1e-3f * std::max(1.f, ta));
    }
    // At least 99.9 percent must agree, in whole-number arithmetic: of 4000 shots, 3996 are enough
    // and 3995 are not. No shots at all counts as no agreement.
    bool Good() const { return total > 0 && agree * 1000 >= total * 999; }
    std::string Text(const char* peer) const {
        return std::string(peer) + " agrees on " + std::to_string(agree) + " of " + std::to_string(total) +
               " shots";
    }
};

// A thousand divided by nanoseconds gives millions a second: 50 ns a ray becomes "20.00 M rays/s".
std::string Rate(double nsPerRay) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f M rays/s", 1e3 / nsPerRay);
    return buf;
}

// Turns the level's boxes into triangles for the peers while the project traces its own colliders.
// Each peer's answers are compared shot by shot first, and its row is timed only if they agree.
ASH_PEER_CASE(RaysVsBulletAndEmbree) {
    Engine engine(BenchConfig());
    GameObject* level = BuildStressLevel();
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);  // settled: nothing has moved lately
    const std::vector<Box> boxes = BoxesOf(level);
    // A ray starting inside a box does not hit that box here, while the triangle tracers hit its inside
    // faces: compare only shots that start outside every box.
    std::vector<Shot> shots;
    for (const Shot& s : Shots()) {
        bool inside = false;
        for (const Box& b : boxes) inside = inside || Inside(b, s.origin);
        if (!inside) shots.push_back(s);
    }
    std::vector<float> verts;
    std::vector<unsigned> tris;
    Triangulate(boxes, verts, tris);
    BulletScene bullet(verts, tris);

    // Gives the project's ray the same shape as the peers' Ray methods. The distance is copied on
    // a miss too, which is harmless to the comparison because Agreement then ignores it.
    auto project = [&](const Shot& s, float& t) {
        RaycastHit hit;
        bool h = Physics::Raycast(s.origin, s.dir, hit, kRayLength, Layers::kShot);
        t = hit.distance;
        return h;
    };
    Agreement withBullet;
    size_t hits = 0;
    for (const Shot& s : shots) {
        float ta = 0, tb = 0;
        bool ha = project(s, ta), hb = bullet.Ray(s, tb);
        hits += ha;
        withBullet.Add(ha, ta, hb, tb);
    }
    // The percentage is cut to a whole number, and the max keeps an empty shot list from dividing
    // by zero.
    const std::string common = std::to_string(shots.size()) + " shots from outside every box, " +
                               std::to_string(hits * 100 / std::max<size_t>(1, shots.size())) + "% hit, " +
                               std::to_string(tris.size() / 3) + " triangles";
    // Wraps a single-ray function as the n-operation batch Interleave wants. Each batch starts at
    // the first shot and wraps round: with 4000 shots, 10000 operations go through the list two
    // and a half times. The list must not be empty, which holds because Good() fails without shots
    // and nothing is timed then.
    auto batch = [&](auto&& ray) {
        return [&shots, ray](size_t n) mutable {
            float t;
            for (size_t i = 0; i < n; ++i) {
                // Both the hit flag and the distance are marked as used, or the optimiser could
                // remove part of the tracing.
                benchmark::DoNotOptimize(ray(shots[i % shots.size()], t));
                benchmark::DoNotOptimize(t);
            }
        };
    };

#ifdef ASH_BENCH_EMBREE
    {
        EmbreeScene embree(verts, tris);
        Agreement withEmbree;
        for (const Shot& s : shots) {
            float ta = 0, tb = 0;
            bool ha = project(s, ta), hb = embree.Ray(s, tb);
            withEmbree.Add(ha, ta, hb, tb);
        }
        PeerRow row;
        row.name = "closest-hit rays, stress level (vs Embree)";
        row.valid = withEmbree.Good();
        row.note = withEmbree.Text("Embree") + "; " + common;
        // Without agreement the ratio stays 0, and Report prints the row as invalid, not as a
        // pass.
        if (row.valid) {
            auto t = Interleave(options, batch(project),
                                batch([&embree](const Shot& s, float& d) { return embree.Ray(s, d); }));
            row.project = Rate(t.projectNs);
            row.peer = "Embree rtcIntersect1 " + Rate(t.peerNs);
            row.ratio = t.ratio;
        }
        row.goal = 1.0;
        Report(row);
    }
#else
    {
        PeerRow row;
        row.name = "closest-hit rays, stress level (vs Embree)";
        // Report looks at skipped before valid, so this row reads "skipped" and does not change
        // the exit code.
        row.valid = false;
        row.skipped = true;  // a missing yardstick is not a fault of the code measured
        row.goal = 1.0;
        row.note = "built without Embree (install libembree-dev)";
        Report(row);
    }
#endif
    PeerRow row;
    row.name = "closest-hit rays, stress level (vs Bullet)";
    row.valid = withBullet.Good();
    row.note = withBullet.Text("Bullet") + "; " + common;
    if (row.valid) {
        auto t = Interleave(options, batch(project),
                            batch([&bullet](const Shot& s, float& d) { return bullet.Ray(s, d); }));
        row.project = Rate(t.projectNs);
        row.peer = "Bullet rayTest, BVH triangle mesh " + Rate(t.peerNs);
        row.ratio = t.ratio;
    }
    // The project may cost at most a tenth of Bullet's time: against 500 ns a ray it has to stay
    // within 50.
    row.goal = 0.1;
    Report(row);
}

// 500 trigger volumes and 100 moving bodies among the stress level's boxes.
struct TriggerLayout {
    // Both sides are built from one layout, so they start with identical volumes and movers.
    std::vector<Vec3> volumes;
    struct Mover {
        Vec3 position, velocity;
        // The step that crosses the limit is still taken and only the velocity turns round. At 4
        // units a second a step is at most 0.08, so a mover 0.03 short of the limit ends 0.05 past
        // it, and the next equal step brings it back.
        void Advance(float dt) {
            Vec3 p = position + velocity * dt;
            if (std::abs(p.x) > kLevelHalf - 2) velocity.x = -velocity.x;
            if (std::abs(p.z) > kLevelHalf - 2) velocity.z = -velocity.z;
            position = p;
        }
    };
    std::vector<Mover> movers;
    static constexpr float kStep = 0.02f;
    static inline const Vec3 kVolumeSize{3, 2, 3}, kMoverSize{0.8f, 1.8f, 0.8f};

    TriggerLayout() {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(-kLevelHalf + 2, kLevelHalf - 2), dir(-1, 1);
        // Volumes reach from y 0 to 2 and movers from 0.1 to 1.9, so whether a pair touches
        // depends on x and z alone.
        for (int i = 0; i < 500; ++i) volumes.push_back({pos(rng), 1, pos(rng)});
        for (int i = 0; i < 100; ++i) {
            Vec3 p(pos(rng), 1, pos(rng));
            Vec3 v(dir(rng), 0, dir(rng));
            // Normalising gives each mover the same speed of 4, whatever length the random
            // direction had.
            movers.push_back({p, glm::normalize(v) * 4.f});
        }
    }
};

// Bullet's own answer to "what is inside each trigger": ghost objects, whose overlapping pairs the
// broadphase keeps, in a collision world holding the same boxes.
struct GhostWorld {
    // Declaration order matters: the world points at the members before it, while the object
    // vectors come after it and are destroyed first, which the destructor has to allow for.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostCallback;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape volumeShape, moverShape;
    std::vector<std::unique_ptr<btBoxShape>> boxShapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics, movers;
    std::vector<std::unique_ptr<btGhostObject>> ghosts;

    GhostWorld(const std::vector<Box>& boxes, const TriggerLayout& layout)
        : volumeShape(ToBt(TriggerLayout::kVolumeSize * 0.5f)),
          moverShape(ToBt(TriggerLayout::kMoverSize * 0.5f)) {
        // Bullet tells ghost objects about overlaps through this callback; without it their lists
        // would stay empty.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        // With this off, Bullet refreshes bounds only for active objects, so the sleeping boxes
        // and volumes cost nothing here and the movers alone are updated.
        world.setForceUpdateAllAabbs(false);
        for (const Box& b : boxes) {
            boxShapes.push_back(std::make_unique<btBoxShape>(ToBt(b.half)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(boxShapes.back().get());
            // Set before the object is added, because adding computes its broadphase bounds from
            // the current transform. Bullet's quaternion takes w last.
            o->setWorldTransform(
                btTransform(btQuaternion(b.rot.x, b.rot.y, b.rot.z, b.rot.w), ToBt(b.centre)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // A pair forms only if each side's mask accepts the other's group. Boxes accept only
            // triggers, so no box is paired with another box or with a mover.
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::SensorTrigger);
            statics.push_back(std::move(o));
        }
        for (const Vec3& v : layout.volumes) {
            auto g = std::make_unique<btGhostObject>();
            // One shape serves all the volumes, since they differ only in position; it must
            // outlive them.
            g->setCollisionShape(&volumeShape);
            g->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(v)));
            g->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 btCollisionObject::CF_STATIC_OBJECT);
            // A volume can touch anything; a solid only volumes.
            world.addCollisionObject(g.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
            ghosts.push_back(std::move(g));
        }
        for (const auto& m : layout.movers) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&moverShape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(m.position)));
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            // Keeps the movers active for good, so their bounds are refreshed on each step even
            // though nothing but Step moves them.
            o->setActivationState(DISABLE_DEACTIVATION);
            // Marks movers for MoverPairs; objects that are not given an index keep Bullet's
            // default of -1.
            o->setUserIndex(1);
            world.addCollisionObject(o.get(), btBroadphaseProxy::CharacterFilter,
                                     btBroadphaseProxy::SensorTrigger);
            movers.push_back(std::move(o));
        }
        // Bullet skips the narrowphase when both objects are inactive, so pairs of a box and a
        // volume drop out and only those with a mover are worked on.
        for (auto& s : statics) s->setActivationState(ISLAND_SLEEPING);
        for (auto& g : ghosts) g->setActivationState(ISLAND_SLEEPING);
        world.updateAabbs();
    }
    // The object vectors are destroyed before the world, whose own destructor still goes through
    // its objects. Taking them out here keeps it from reaching freed memory.
    ~GhostWorld() {
        for (auto& o : movers) world.removeCollisionObject(o.get());
        for (auto& o : ghosts) world.removeCollisionObject(o.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    static btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
    // Moves the movers, then lets Bullet refresh its pairs (broadphase and narrowphase).
    void Step(const std::vector<TriggerLayout::Mover>& at) {
        // Matches movers by index, so the list must be in the layout's order and no longer than
        // it. Only the origin changes, as movers never turn.
        for (size_t i = 0; i < at.size(); ++i) movers[i]->getWorldTransform().setOrigin(ToBt(at[i].position));
        world.performDiscreteCollisionDetection();
    }
    // Movers touching volumes after the narrowphase (contacts closer than the project's tolerance).
    size_t MoverPairs() {
        // The filters pair a mover only with volumes, so a manifold that has a mover in it stands
        // for one mover and one volume. Those between boxes and volumes are passed over.
        size_t n = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getBody0()->getUserIndex() != 1 && m->getBody1()->getUserIndex() != 1) continue;
            // A manifold can exist while the shapes are still slightly apart, so at least one
            // contact must be within the tolerance; overlap shows as a negative distance.
            bool touching = false;
            for (int k = 0; k < m->getNumContacts(); ++k)
                touching = touching || m->getContactPoint(k).getDistance() <= 1e-4f;
            n += touching;
        }
        return n;
    }
};

// Builds the same volumes and movers in the engine and in a GhostWorld, walks both for 200 steps
// to compare their pair counts, then times one fixed step of each.
ASH_PEER_CASE(TriggersVsGhostObjects) {
    Engine engine(BenchConfig());
    GameObject* level = BuildStressLevel();
    // Collected from the level's tree before the volumes and movers exist, so the peer gets those
    // only from the layout.
    const std::vector<Box> boxes = BoxesOf(level);
    TriggerLayout layout;
    for (const Vec3& p : layout.volumes) {
        GameObject* v = GameObject::Create("Volume");
        v->layer = Layers::Trigger;
        v->transform().SetPosition(p);
        auto* b = v->AddComponent<BoxCollider>();
        b->size = TriggerLayout::kVolumeSize;
        b->isTrigger = true;
    }
    std::vector<GameObject*> movers;
    for (const auto& m : layout.movers) {
        GameObject* g = GameObject::Create("Mover");
        g->layer = Layers::Enemy;
        g->transform().SetPosition(m.position);
        g->AddComponent<BoxCollider>()->size = TriggerLayout::kMoverSize;
        movers.push_back(g);
    }
    auto* world = engine.GetSystem<PhysicsWorld>();
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    GhostWorld ghosts(boxes, layout);
    ghosts.Step(layout.movers);

    // The lambda owns a copy of the movers that persists between calls, so each batch carries on
    // where the last one stopped. Writing the positions into the transforms is part of the timed
    // step, as it is on the peer's side.
    auto projectSteps = [&, state = layout.movers](size_t n) mutable {
        for (size_t s = 0; s < n; ++s) {
            for (size_t i = 0; i < state.size(); ++i) {
                state[i].Advance(TriggerLayout::kStep);
                movers[i]->transform().SetPosition(state[i].position);
            }
            world->FixedStep(TriggerLayout::kStep);
        }
    };
    auto peerSteps = [&, state = layout.movers](size_t n) mutable {
        for (size_t s = 0; s < n; ++s) {
            for (auto& m : state) m.Advance(TriggerLayout::kStep);
            ghosts.Step(state);
        }
    };
    // Before timing, walk both side by side: the movers' pairs must match (a pair grazing an edge may
    // differ by rounding).
    auto projectMoverPairs = [&] {
        size_t n = 0;
        for (GameObject* g : movers)
            n += physics::World::Current()->BodyOf(*g->GetComponent<BoxCollider>())->touching.size();
        return n;
    };
    size_t steps = 0, close = 0;
    {
        for (; steps < 200; ++steps) {
            projectSteps(1);
            peerSteps(1);
            const double a = static_cast<double>(projectMoverPairs()),
                         b = static_cast<double>(ghosts.MoverPairs());
            // Counts may differ by two or by 5 percent of Bullet's, whichever is more: with 30
            // pairs the limit is 2, with 100 it is 5.
            close += std::abs(a - b) <= std::max(2.0, 0.05 * b);
        }
    }
    PeerRow row;
    row.name = "trigger bookkeeping, one fixed step (500 volumes, 100 movers, 2,000 boxes)";
    // Nine steps in ten must be close, which is 180 of the 200.
    row.valid = close * 10 >= steps * 9;
    row.note = "pair counts agree in " + std::to_string(close) + " of " + std::to_string(steps) +
               " steps (last: " + std::to_string(projectMoverPairs()) + " vs " +
               std::to_string(ghosts.MoverPairs()) + " movers in volumes)";
    // Interleave takes std::function, so each lambda is copied together with its movers as the
    // walk left them. Both copies start from the same positions and run the same number of steps.
    // Unlike the ray case, this is timed even when the row is invalid.
    auto t = Interleave(options, projectSteps, peerSteps);
    row.project = FormatNs(t.projectNs);
    row.peer = "Bullet ghost objects " + FormatNs(t.peerNs);
    row.ratio = t.ratio;
    row.goal = 1.0;
    Report(row);
}

}  // namespace
}  // namespace ash::bench
