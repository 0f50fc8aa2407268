#include "platform/navigation/NavigationSystem.h"

#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavInternal.h"
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ash {

namespace {
NavigationSystem* g_nav = nullptr;

// A destination that moves less than this from where its path was planned only drags the path's end.
constexpr float kReplanDistance = 2.0f;
// Close enough to the destination to count as there.
constexpr float kArriveDistance = 0.05f;
constexpr float kMaxAgentRadius = 2.f;
// The crowd steers 30 times a second (and after a long frame, once for up to a tenth of a second).
constexpr float kCrowdStep = 1.f / 30.f;
constexpr float kMaxCrowdStep = 0.1f;

void ToDt(const Vec3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 FromDt(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

// Turns `from` about the vertical axis towards facing `dir`, by at most `maxDegrees`.
Quat TurnTowards(const Quat& from, const Vec3& dir, float maxDegrees) {
    Quat to = math::LookRotation(dir);
    float d = std::clamp(std::abs(glm::dot(from, to)), 0.f, 1.f);
    float angle = 2.f * std::acos(d) * math::kRad2Deg;
    if (angle <= maxDegrees || angle < 1e-3f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}
}  // namespace

namespace nav {
bool NearestPoly(const dtNavMeshQuery& q, const dtQueryFilter& f, const Vec3& p, const Vec3& firstExtents,
                 float maxReach, dtPolyRef& ref, Vec3& nearest) {
    float pos[3], ext[3], out[3];
    ToDt(p, pos);
    for (Vec3 e = firstExtents;; e *= 4.f) {
        Vec3 clamped = glm::min(e, Vec3(maxReach));
        ToDt(clamped, ext);
        ref = 0;
        if (dtStatusSucceed(q.findNearestPoly(pos, ext, &f, &ref, out)) && ref) {
            nearest = FromDt(out);
            return true;
        }
        if (clamped.x >= maxReach && clamped.y >= maxReach && clamped.z >= maxReach) return false;
    }
}
}  // namespace nav

struct NavigationSystem::Impl {
    static constexpr float kInf = 1e30f;
    std::shared_ptr<NavMeshData> mesh;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshAgent*> byIndex;  // crowd slot -> agent
    // The mesh of the scene that a load is putting in use, for the scene change that follows.
    std::shared_ptr<NavMeshData> next;
    uint64_t pathRequests = 0;
    float sinceStep = 0;  // time since the crowd last moved
    // Where the last destination met the mesh: a crowd chasing one target asks for the same point often.
    struct Projection {
        Vec3 from{kInf};
        dtPolyRef ref = 0;
        Vec3 to{0, 0, 0};
    } lastProjection;

    ~Impl() { Release(); }

    void Release() {
        lastProjection = Projection();
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        crowd = nullptr;
        query = nullptr;
        capacity = 0;
    }

    bool MakeCrowd(int cap) {
        dtFreeCrowd(crowd);
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(cap, kMaxAgentRadius, mesh->mesh)) {
            Log::Error("navigation: could not make a crowd of {} agents", cap);
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return false;
        }
        capacity = cap;
        byIndex.assign(static_cast<size_t>(cap), nullptr);
        // Cheap avoidance: a few samples around the desired velocity.
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = 5;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &p);
        return true;
    }

    dtCrowdAgentParams Params(const NavMeshAgent& a) const {
        dtCrowdAgentParams p{};
        p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
        p.height = std::max(a.height, 0.1f);
        p.maxAcceleration = std::max(a.acceleration, 0.f);
        p.maxSpeed = a.isStopped() ? 0.f : std::max(a.speed, 0.f);
        p.collisionQueryRange = p.radius * 6.f;
        p.pathOptimizationRange = p.radius * 30.f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
        // Avoidance is for other agents (walls are kept off by the mesh itself), and the costliest part of
        // a crowd update: only with neighbours near. It also keeps a radius from the mesh's edges, which
        // are already a radius from the walls: on the last stretch it would stop the agent short.
        if (a.obstacleAvoidance && a.crowded_ && !a.finalApproach_)
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        p.separationWeight = 2.f;
        return p;
    }

    Vec3 Feet(const NavMeshAgent& a) const { return a.transform().position() - Vec3(0, a.baseOffset, 0); }

    // Puts the agent into the crowd at the mesh point nearest to it.
    bool Place(NavMeshAgent& a, const Vec3& at) {
        if (!crowd || a.crowdIndex_ >= 0) return a.crowdIndex_ >= 0;
        dtPolyRef ref;
        Vec3 nearest;
        Vec3 ext(std::max(a.radius * 2, 1.f), std::max(a.height, 2.f), std::max(a.radius * 2, 1.f));
        if (!nav::NearestPoly(*query, filter, at, ext, std::max(ext.y, 4.f), ref, nearest)) return false;
        if (crowd->getAgentCount() > 0 && ActiveAgents() >= capacity) Grow();
        float pos[3];
        ToDt(nearest, pos);
        dtCrowdAgentParams p = Params(a);
        int idx = crowd->addAgent(pos, &p);
        if (idx < 0) return false;
        a.crowdIndex_ = idx;
        byIndex[static_cast<size_t>(idx)] = &a;
        a.applied_ = Applied(a);
        return true;
    }

    void Unplace(NavMeshAgent& a) {
        if (crowd && a.crowdIndex_ >= 0) {
            crowd->removeAgent(a.crowdIndex_);
            byIndex[static_cast<size_t>(a.crowdIndex_)] = nullptr;
        }
        a.crowdIndex_ = -1;
        a.velocity_ = Vec3(0, 0, 0);
    }

    int ActiveAgents() const {
        int n = 0;
        for (NavMeshAgent* a : byIndex) n += a != nullptr;
        return n;
    }

    // More agents than slots: a bigger crowd, everyone placed again where they stand.
    void Grow() {
        std::vector<NavMeshAgent*> placed;
        for (NavMeshAgent* a : byIndex)
            if (a) placed.push_back(a);
        for (NavMeshAgent* a : placed) a->crowdIndex_ = -1;
        if (!MakeCrowd(capacity * 2)) return;
        for (NavMeshAgent* a : placed)
            if (Place(*a, Feet(*a)) && a->hasPath_) Request(*a, true);
    }

    static NavMeshAgent::Applied Applied(const NavMeshAgent& a) {
        return {a.speed,       a.acceleration,   a.radius,  a.height, a.obstacleAvoidance,
                a.isStopped(), a.finalApproach_, a.crowded_};
    }

    bool Project(const Vec3& p, dtPolyRef& ref, Vec3& nearest) {
        if (p == lastProjection.from && query->isValidPolyRef(lastProjection.ref, &filter)) {
            ref = lastProjection.ref;
            nearest = lastProjection.to;
            return true;
        }
        if (!nav::NearestPoly(*query, filter, p, Vec3(1, 2, 1), 256.f, ref, nearest)) return false;
        lastProjection = {p, ref, nearest};
        return true;
    }

    bool Request(NavMeshAgent& a, bool force) {
        if (!crowd || a.crowdIndex_ < 0) return false;
        dtPolyRef ref;
        Vec3 nearest;
        if (!Project(a.destination_, ref, nearest)) return false;
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
        float pos[3];
        ToDt(nearest, pos);
        a.hasPath_ = true;
        a.arrived_ = false;
        a.pendingRequest_ = false;
        a.refined_ = false;
        bool planned = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
        if (!force && planned && glm::length(a.destination_ - a.requested_) <= kReplanDistance) {
            // Nearly the same destination: drag the end of the current path along the surface.
            if (ag->corridor.moveTargetPosition(pos, query, &filter)) {
                dtVcopy(ag->targetPos, ag->corridor.getTarget());
                ag->targetRef = ag->corridor.getLastPoly();
                return true;
            }
        } else if (!force && !planned && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
                   ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                   glm::length(a.destination_ - a.requested_) <= kReplanDistance) {
            return true;  // the path for nearly this destination is still being planned
        }
        a.requested_ = a.destination_;
        ++pathRequests;
        return crowd->requestMoveTarget(a.crowdIndex_, ref, pos);
    }

    // The path reaches only part of the way. Near its end, tell an unreachable destination from a search
    // that merely ran out of nodes: search again from here. Unreachable: aim at the reachable point nearest
    // the destination (no farther from where the search ended than twice the destination is).
    void Refine(NavMeshAgent& a, dtCrowdAgent* ag) {
        const bool nearEnd = ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) &&
                             dtVdist2D(ag->npos, ag->cornerVerts) < std::max(1.f, a.radius * 3);
        if (!nearEnd) return;
        a.refined_ = true;
        dtPolyRef start = ag->corridor.getFirstPoly(), goalRef;
        Vec3 goal;
        if (!start || !Project(a.destination_, goalRef, goal)) return;
        float from[3], target[3], end[3];
        dtVcopy(from, ag->npos);
        ToDt(goal, target);
        std::vector<dtPolyRef> path(nav::kMaxPathPolys);
        int n = 0;
        dtStatus st =
            query->findPath(start, goalRef, from, target, &filter, path.data(), &n, nav::kMaxPathPolys);
        if (dtStatusFailed(st) || n == 0) return;
        dtPolyRef last = path[static_cast<size_t>(n - 1)];
        if (last == goalRef || dtStatusDetail(st, DT_OUT_OF_NODES)) {
            // Reachable after all, or too far to tell yet: plan on from here.
            Request(a, true);
            a.refined_ = last == goalRef;
            return;
        }
        if (dtStatusFailed(query->closestPointOnPoly(last, target, end, nullptr))) return;
        constexpr int kMax = 512;
        dtPolyRef polys[kMax];
        int found = 0;
        ToDt(a.destination_, target);
        query->findPolysAroundCircle(last, end, 2.f * dtVdist(end, target) + a.radius, &filter, polys,
                                     nullptr, nullptr, &found, kMax);
        float best = kInf, at[3];
        dtPolyRef bestRef = 0;
        for (int i = 0; i < found; ++i) {
            float p[3];
            if (dtStatusFailed(query->closestPointOnPoly(polys[i], target, p, nullptr))) continue;
            float d = dtVdistSqr(p, target);
            if (d < best) {
                best = d;
                bestRef = polys[i];
                dtVcopy(at, p);
            }
        }
        if (!bestRef || dtVdist(at, ag->corridor.getTarget()) < 0.05f) return;
        ++pathRequests;
        crowd->requestMoveTarget(a.crowdIndex_, bestRef, at);
    }

    // Where the agent stands now is what its transform shows: the crowd's position plus the stretch walked
    // since the last step. Standing still, it must stay there.
    void SettleAtShown(NavMeshAgent& a, dtCrowdAgent* ag) {
        float shown[3];
        ToDt(Feet(a), shown);
        if (ag->corridor.getPathCount() > 0 && ag->corridor.movePosition(shown, query, &filter))
            dtVcopy(ag->npos, ag->corridor.getPos());
    }

    void Halt(dtCrowdAgent* ag) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }

    // Along the path, measured on the ground plane: the mesh's heights are only as exact as its cells.
    float Remaining(const NavMeshAgent& a) const {
        auto flat = [](const Vec3& p, const Vec3& q) { return glm::length(Vec2(p.x - q.x, p.z - q.z)); };
        if (!a.hasPath_) return 0;
        if (!crowd || a.crowdIndex_ < 0) return flat(a.destination_, a.transform().position());
        const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
        Vec3 pos = FromDt(ag->npos);
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return flat(a.destination_, pos);
        float sum = 0;
        Vec3 at = pos;
        for (int i = 0; i < ag->ncorners; ++i) {
            Vec3 c = FromDt(&ag->cornerVerts[i * 3]);
            sum += flat(c, at);
            at = c;
        }
        if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
            sum += flat(FromDt(ag->targetPos), at);
        return sum;
    }

    void Update(float dt) {
        if (!crowd) {
            for (NavMeshAgent* a : agents) a->velocity_ = Vec3(0, 0, 0);
            return;
        }
        for (NavMeshAgent* a : agents) {
            if (!a->isActiveAndEnabled()) continue;
            Transform& t = a->transform();
            if (a->crowdIndex_ < 0) {
                // Try again only when it has been moved: no search every frame for a stranded agent.
                if (t.version() != a->placeTriedVersion_) {
                    a->placeTriedVersion_ = t.version();
                    if (Place(*a, Feet(*a))) {
                        if (a->pendingRequest_ || a->hasPath_) Request(*a, true);
                    } else {
                        Log::Warn("NavMeshAgent on '{}' is not close enough to the navigation mesh",
                                  a->gameObject().Path());
                    }
                }
                continue;
            }
            if (t.version() != a->writtenVersion_) {
                // Moved by someone else (a load, a teleport): the agent follows.
                const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
                if (glm::length(Feet(*a) - FromDt(ag->npos)) > 1e-3f) Warp(*a, Feet(*a));
            }
            if (!(a->applied_ == Applied(*a))) ApplyParams(*a);
        }
        // Steering runs at a fixed rate; in between, agents carry on along their velocity.
        sinceStep += dt;
        const bool step = sinceStep >= kCrowdStep - 1e-6f;
        if (step) {
            crowd->update(std::min(sinceStep, kMaxCrowdStep), nullptr);
            sinceStep = 0;
        }
        for (NavMeshAgent* a : agents) {
            if (a->crowdIndex_ < 0) continue;
            dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
            if (step) AfterStep(*a, ag);
            Vec3 v = a->isStopped() ? Vec3(0, 0, 0) : FromDt(ag->vel);
            if (a->isStopped()) Halt(ag);
            a->velocity_ = v;
            Transform& t = a->transform();
            if (a->updatePosition)
                t.SetPosition(FromDt(ag->npos) + v * sinceStep + Vec3(0, a->baseOffset, 0));
            Vec3 flat(v.x, 0, v.z);
            if (a->updateRotation && glm::length(flat) > 0.1f)
                t.SetRotation(TurnTowards(t.rotation(), glm::normalize(flat), a->angularSpeed * dt));
            a->writtenVersion_ = t.version();
        }
    }

    // Bookkeeping after the crowd moved: unreachable goals, the last stretch, arrival.
    void AfterStep(NavMeshAgent& a, dtCrowdAgent* ag) {
        const bool following = a.hasPath_ && !a.arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
        if (following && ag->partial && !a.refined_) Refine(a, ag);
        bool finalApproach = following ? Remaining(a) < a.radius * 2 + 0.1f : a.finalApproach_;
        bool crowded = ag->nneis > 0;
        if (finalApproach != a.finalApproach_ || crowded != a.crowded_) {
            a.finalApproach_ = finalApproach;
            a.crowded_ = crowded;
            ApplyParams(a);
        }
        if (following) {
            bool atEnd =
                ag->ncorners == 0 || (ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END));
            if (atEnd && Remaining(a) <= std::max(a.stoppingDistance, kArriveDistance)) {
                a.arrived_ = true;
                crowd->resetMoveTarget(a.crowdIndex_);
                Halt(ag);
            }
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED && a.hasPath_) {
            a.hasPath_ = false;
            crowd->resetMoveTarget(a.crowdIndex_);
        }
    }

    void ApplyParams(NavMeshAgent& a) {
        if (!crowd || a.crowdIndex_ < 0) return;
        dtCrowdAgentParams p = Params(a);
        crowd->updateAgentParameters(a.crowdIndex_, &p);
        a.applied_ = Applied(a);
    }

    bool Warp(NavMeshAgent& a, const Vec3& to) {
        if (!crowd) return false;
        bool had = a.hasPath_ && !a.arrived_;
        Unplace(a);
        if (!Place(a, to)) return false;
        a.writtenVersion_ = ~0ull;
        if (had) Request(a, true);
        return true;
    }
};

NavigationSystem::NavigationSystem() : impl_(std::make_unique<Impl>()) {
    if (!g_nav) g_nav = this;
}

NavigationSystem::~NavigationSystem() {
    if (g_nav == this) g_nav = nullptr;
}

NavigationSystem* NavigationSystem::Current() {
    return g_nav;
}

void NavigationSystem::Install(std::shared_ptr<NavMeshData> mesh) {
    Impl& m = *impl_;
    for (NavMeshAgent* a : m.agents) m.Unplace(*a);
    m.Release();
    m.mesh = std::move(mesh);
    if (!m.mesh) return;
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh->mesh, nav::kQueryNodes))) {
        Log::Error("navigation: could not set up mesh queries");
        m.Release();
        m.mesh.reset();
        return;
    }
    m.filter.setIncludeFlags(nav::kWalkFlag);
    m.filter.setExcludeFlags(0);
    if (!m.MakeCrowd(std::max<int>(64, static_cast<int>(m.agents.size()) * 2))) return;
    for (NavMeshAgent* a : m.agents) {
        a->placeTriedVersion_ = ~0ull;
        if (a->isActiveAndEnabled() && m.Place(*a, m.Feet(*a)) && (a->hasPath_ || a->pendingRequest_))
            m.Request(*a, true);
    }
}

void NavigationSystem::SetNextSceneMesh(std::shared_ptr<NavMeshData> mesh) {
    impl_->next = std::move(mesh);
}

void NavigationSystem::SceneChanged(Scene&) {
    Install(std::exchange(impl_->next, nullptr));
}

const std::shared_ptr<NavMeshData>& NavigationSystem::mesh() const {
    return impl_->mesh;
}
uint64_t NavigationSystem::pathRequests() const {
    return impl_->pathRequests;
}
size_t NavigationSystem::agentCount() const {
    return impl_->agents.size();
}

void NavigationSystem::PostUpdate() {
    impl_->Update(Time::deltaTime());
}

void NavigationSystem::Register(NavMeshAgent& a) {
    auto& list = impl_->agents;
    if (std::find(list.begin(), list.end(), &a) == list.end()) list.push_back(&a);
    a.placeTriedVersion_ = ~0ull;
    if (impl_->crowd && impl_->Place(a, impl_->Feet(a))) {
        a.placeTriedVersion_ = a.transform().version();
        if (a.pendingRequest_) impl_->Request(a, true);
    }
}

void NavigationSystem::Unregister(NavMeshAgent& a) {
    impl_->Unplace(a);
    std::erase(impl_->agents, &a);
}

bool NavigationSystem::Request(NavMeshAgent& a, bool force) {
    return impl_->Request(a, force);
}

void NavigationSystem::Stop(NavMeshAgent& a) {
    if (!impl_->crowd || a.crowdIndex_ < 0) return;
    dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.crowdIndex_);
    impl_->SettleAtShown(a, ag);
    impl_->crowd->resetMoveTarget(a.crowdIndex_);
    impl_->Halt(ag);
    a.velocity_ = Vec3(0, 0, 0);
}

bool NavigationSystem::Warp(NavMeshAgent& a, const Vec3& position) {
    return impl_->Warp(a, position);
}
void NavigationSystem::ApplyParams(NavMeshAgent& a) {
    impl_->ApplyParams(a);
    if (impl_->crowd && a.crowdIndex_ >= 0 && a.isStopped()) {
        dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.crowdIndex_);
        impl_->SettleAtShown(a, ag);
        impl_->Halt(ag);
        a.velocity_ = Vec3(0, 0, 0);
    }
}
float NavigationSystem::RemainingDistance(const NavMeshAgent& a) const {
    return impl_->Remaining(a);
}

bool NavigationSystem::PathPending(const NavMeshAgent& a) const {
    if (!impl_->crowd || a.crowdIndex_ < 0) return a.pendingRequest_;
    unsigned char s = impl_->crowd->getAgent(a.crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// ---- NavMesh queries -------------------------------------------------------------------------

namespace {
const NavigationSystem::Impl* Live() {
    NavigationSystem* n = NavigationSystem::Current();
    const NavigationSystem::Impl* m = n ? n->impl() : nullptr;
    return m && m->mesh && m->query ? m : nullptr;
}
// The mesh has one area, "walkable": bit 0 of an area mask.
bool Walkable(int areaMask) {
    return (areaMask & 1) != 0;
}
}  // namespace

bool NavMesh::HasNavMesh() {
    return Live() != nullptr;
}

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit();
    const auto* m = Live();
    if (!m || !Walkable(areaMask) || !(maxDistance > 0)) return false;
    float pos[3], ext[3] = {maxDistance, maxDistance, maxDistance}, out[3];
    ToDt(source, pos);
    dtPolyRef ref = 0;
    if (dtStatusFailed(m->query->findNearestPoly(pos, ext, &m->filter, &ref, out)) || !ref) return false;
    Vec3 p = FromDt(out);
    float d = glm::length(p - source);
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.normal = Vec3(0, 1, 0);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path) {
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    const auto* m = Live();
    if (!m || !Walkable(areaMask)) return false;
    dtPolyRef sref, tref;
    Vec3 s, t;
    if (!nav::NearestPoly(*m->query, m->filter, source, Vec3(1, 2, 1), 8.f, sref, s) ||
        !nav::NearestPoly(*m->query, m->filter, target, Vec3(1, 2, 1), 8.f, tref, t))
        return false;
    float sp[3], tp[3], end[3];
    ToDt(s, sp);
    ToDt(t, tp);
    std::vector<dtPolyRef> polys(nav::kMaxPathPolys);
    int n = 0;
    dtStatus st = m->query->findPath(sref, tref, sp, tp, &m->filter, polys.data(), &n, nav::kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(n - 1)] != tref;
    dtVcopy(end, tp);
    if (polys[static_cast<size_t>(n - 1)] != tref)
        m->query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], tp, end, nullptr);
    std::vector<float> corners(nav::kMaxPathPolys * 3);
    int nc = 0;
    if (dtStatusFailed(m->query->findStraightPath(sp, end, polys.data(), n, corners.data(), nullptr, nullptr,
                                                  &nc, nav::kMaxPathPolys)))
        return false;
    for (int i = 0; i < nc; ++i) path.corners.push_back(FromDt(&corners[static_cast<size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::Raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit();
    const auto* m = Live();
    if (!m || !Walkable(areaMask)) return false;
    dtPolyRef sref;
    Vec3 s;
    if (!nav::NearestPoly(*m->query, m->filter, source, Vec3(1, 2, 1), 8.f, sref, s)) return false;
    float sp[3], tp[3], normal[3] = {0, 0, 0}, t = 0;
    ToDt(s, sp);
    ToDt(target, tp);
    std::vector<dtPolyRef> visited(nav::kMaxPathPolys);
    int nv = 0;
    if (dtStatusFailed(
            m->query->raycast(sref, sp, tp, &m->filter, &t, normal, visited.data(), &nv, nav::kMaxPathPolys)))
        return false;
    if (t > 1.f) {  // reached the target without meeting an edge
        hit.position = target;
        hit.distance = glm::length(target - s);
        return false;
    }
    hit.position = s + (target - s) * t;
    hit.normal = FromDt(normal);
    hit.distance = glm::length(hit.position - s);
    hit.hit = true;
    return true;
}

// ---- baking while a scene loads --------------------------------------------------------------

namespace {
constexpr int kTilesPerLoadFrame = 16;
constexpr int kBakePhaseOrder = 200;  // after the phases that build the level's objects

bool HasAgents(const GameObject& go) {
    if (go.GetComponent<NavMeshAgent>()) return true;
    for (const auto& c : go.children())
        if (HasAgents(*c)) return true;
    return false;
}

// Bakes the scene being loaded a few tiles a frame; the mesh goes in use with the scene.
class BakeJob : public LoadJob {
  public:
    bool Step(SceneBuild& b) override {
        if (!bake_) {
            NavMeshBuildSettings settings;
            if (b.data.contains("navigation")) {
                std::string error;
                if (!NavMeshBuildSettings::FromJson(b.data.at("navigation"), settings, error)) {
                    b.error = b.file + ": " + error;
                    return true;
                }
            } else {
                bool agents = false;
                for (const auto& r : b.scene.roots()) agents = agents || HasAgents(*r);
                if (!agents) return true;  // nothing to bake: the scene runs without a mesh
            }
            bake_ = std::make_unique<NavMeshBakeJob>(b.scene, settings);
        }
        bool done = bake_->Step(kTilesPerLoadFrame);
        b.progress = bake_->progress();
        if (!done) return false;
        mesh_ = bake_->result();
        bake_.reset();
        if (!mesh_) Log::Warn("{}: nothing walkable to bake a navigation mesh from", b.file);
        return true;
    }
    void Cancel() override {
        bake_.reset();
        mesh_.reset();
    }
    void Activate() override {
        if (NavigationSystem* n = NavigationSystem::Current()) n->SetNextSceneMesh(std::move(mesh_));
    }

  private:
    std::unique_ptr<NavMeshBakeJob> bake_;
    std::shared_ptr<NavMeshData> mesh_;
};

[[maybe_unused]] const bool kPhase =
    (SceneManager::AddLoadPhase("navigation", kBakePhaseOrder,
                                [](SceneBuild&) { return std::make_unique<BakeJob>(); }),
     true);
[[maybe_unused]] const bool kSystem =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<NavigationSystem>(); }), true);
}  // namespace

}  // namespace ash
