// The crowd: placing agents on the mesh, planning their paths, steering them and telling when they
// arrive.
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace ash {

using nav::FromDt;
using nav::ToDt;

namespace {
// A destination that moves less than this from where its path was planned only drags the path's end.
constexpr float kReplanDistance = 2.0f;
// Close enough to the destination to count as there.
constexpr float kArriveDistance = 0.05f;
// Used twice: the crowd is made for radii up to this, and Params clamps to it, so an agent of
// radius 3 is steered as one of radius 2.
constexpr float kMaxAgentRadius = 2.f;
// The crowd steers 30 times a second (and after a long frame, once for up to a tenth of a second).
constexpr float kCrowdStep = 1.f / 30.f;
constexpr float kMaxCrowdStep = 0.1f;

// Turns `from` about the vertical axis towards facing `dir`, by at most `maxDegrees`.
Quat TurnTowards(const Quat& from, const Vec3& dir, float maxDegrees) {
    Quat to = math::LookRotation(dir);
    // q and -q are the same rotation, hence the abs; the clamp keeps rounding from pushing acos
    // out of its domain. The dot is the cosine of half the angle: for a quarter turn it is 0.707,
    // acos gives 45 degrees, doubled to 90. With maxDegrees 6 the slerp then goes 6/90 of the way.
    float d = std::clamp(std::abs(glm::dot(from, to)), 0.f, 1.f);
    float angle = 2.f * std::acos(d) * math::kRad2Deg;
    if (angle <= maxDegrees || angle < 1e-3f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}
}  // namespace

// The cached projection goes too, since its polygon reference only means something for the mesh it
// was found on. Agents keep their crowdIndex_ here; Unplace resets it even without a crowd.
void NavigationSystem::Impl::Release() {
    lastProjection = Projection();
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    crowd = nullptr;
    query = nullptr;
    capacity = 0;
}

// Replaces the crowd with an empty one of `cap` slots. Agents placed in the old one still hold
// their old indices, so a caller with placed agents must reset those first, as Grow does. On
// failure there is no crowd, and Update only zeroes velocities.
bool NavigationSystem::Impl::MakeCrowd(int cap) {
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
    // Slot 0 is the one Params picks through obstacleAvoidanceType, so the two must agree.
    crowd->setObstacleAvoidanceParams(0, &p);
    return true;
}

// Turns an agent's settings into the crowd's, forcing them into usable ranges. A stopped agent
// gets speed 0 but keeps its target, so it can carry on later. A radius of 0.5 looks for
// neighbours within 3 units and shortens its path within 15.
dtCrowdAgentParams NavigationSystem::Impl::Params(const NavMeshAgent& a) const {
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

// Puts an unplaced agent on the nearest polygon around `at`. One that is already placed returns
// true and is not moved; use Warp for that. False leaves the agent without a slot.
bool NavigationSystem::Impl::Place(NavMeshAgent& a, const Vec3& at) {
    if (!crowd || a.crowdIndex_ >= 0) return a.crowdIndex_ >= 0;
    dtPolyRef ref;
    Vec3 nearest;
    Vec3 ext(std::max(a.radius * 2, 1.f), std::max(a.height, 2.f), std::max(a.radius * 2, 1.f));
    if (!nav::NearestPoly(*query, filter, at, ext, std::max(ext.y, 4.f), ref, nearest)) return false;
    // getAgentCount is the size of the crowd's pool, not the number in use, so ActiveAgents does
    // the counting. Grow calls Place again for the agents it moves over, but by then the capacity
    // has doubled, so it does not recurse further.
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

// Only the slot and velocity go; destination and hasPath_ stay, so the path can be requested again
// after the next Place.
void NavigationSystem::Impl::Unplace(NavMeshAgent& a) {
    if (crowd && a.crowdIndex_ >= 0) {
        crowd->removeAgent(a.crowdIndex_);
        byIndex[static_cast<size_t>(a.crowdIndex_)] = nullptr;
    }
    a.crowdIndex_ = -1;
    a.velocity_ = Vec3(0, 0, 0);
}

int NavigationSystem::Impl::ActiveAgents() const {
    int n = 0;
    for (NavMeshAgent* a : byIndex) n += a != nullptr;
    return n;
}

// A crowd's size is fixed when it is made, so growing means a new one, say 64 slots to 128. The
// agents are collected first because MakeCrowd clears byIndex, and their indices are reset because
// Place skips agents that have one. Corridors are lost with the old crowd, so paths are requested
// afresh.
void NavigationSystem::Impl::Grow() {
    std::vector<NavMeshAgent*> placed;
    for (NavMeshAgent* a : byIndex)
        if (a) placed.push_back(a);
    for (NavMeshAgent* a : placed) a->crowdIndex_ = -1;
    if (!MakeCrowd(capacity * 2)) return;
    for (NavMeshAgent* a : placed)
        if (Place(*a, Feet(*a)) && a->hasPath_) Request(*a, true);
}

// Must hold every agent value that Params reads: Update compares this snapshot to decide whether
// to send parameters again, and a value left out would change without reaching the crowd.
NavMeshAgent::Applied NavigationSystem::Impl::Applied(const NavMeshAgent& a) {
    return {a.speed,       a.acceleration,   a.radius,  a.height, a.obstacleAvoidance,
            a.isStopped(), a.finalApproach_, a.crowded_};
}

// Remembers the last point projected, so agents sent to the same spot share one search. The
// reference is checked again each time, as its polygon may be gone or filtered out. A failed
// search keeps the old entry.
bool NavigationSystem::Impl::Project(const Vec3& p, dtPolyRef& ref, Vec3& nearest) {
    if (p == lastProjection.from && query->isValidPolyRef(lastProjection.ref, &filter)) {
        ref = lastProjection.ref;
        nearest = lastProjection.to;
        return true;
    }
    if (!nav::NearestPoly(*query, filter, p, Vec3(1, 2, 1), 256.f, ref, nearest)) return false;
    lastProjection = {p, ref, nearest};
    return true;
}

// Sends the agent towards destination_ in the cheapest way: drag the end of a finished path, wait
// for one being planned, or plan anew. `force` always plans. False for an unplaced agent or a
// destination off the mesh, with the path flags untouched.
bool NavigationSystem::Impl::Request(NavMeshAgent& a, bool force) {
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
    // Measured from where the path was last planned, not from the previous destination, so small
    // moves add up: in steps of 0.5 along a line, four are dragged and the fifth, at 2.5, plans
    // again.
    if (!force && planned && glm::length(a.destination_ - a.requested_) <= kReplanDistance) {
        // Nearly the same destination: drag the end of the current path along the surface.
        if (ag->corridor.moveTargetPosition(pos, query, &filter)) {
            // The crowd keeps its own copy of the target; it has to match the corridor's new end,
            // or a replan inside the crowd would head for the old one.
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

// Near the end of a partial path, searches once more from where the agent stands. If the goal is
// reached, or the search ran out of nodes, it plans on; otherwise the target moves to the
// reachable point closest to the destination.
void NavigationSystem::Impl::Refine(NavMeshAgent& a, dtCrowdAgent* ag) {
    const bool nearEnd = ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) &&
                         dtVdist2D(ag->npos, ag->cornerVerts) < std::max(1.f, a.radius * 3);
    if (!nearEnd) return;
    // Set before any of the exits below, so a search that fails is not repeated after every step.
    a.refined_ = true;
    dtPolyRef start = ag->corridor.getFirstPoly(), goalRef;
    Vec3 goal;
    if (!start || !Project(a.destination_, goalRef, goal)) return;
    float from[3], target[3], end[3];
    dtVcopy(from, ag->npos);
    ToDt(goal, target);
    std::vector<dtPolyRef> path(nav::kMaxPathPolys);
    int n = 0;
    dtStatus st = query->findPath(start, goalRef, from, target, &filter, path.data(), &n, nav::kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return;
    dtPolyRef last = path[static_cast<size_t>(n - 1)];
    if (last == goalRef || dtStatusDetail(st, DT_OUT_OF_NODES)) {
        // Reachable after all, or too far to tell yet: plan on from here.
        Request(a, true);
        // Request has just cleared the flag. It stays clear when the nodes ran out, so the end of
        // the next partial path is searched again.
        a.refined_ = last == goalRef;
        return;
    }
    if (dtStatusFailed(query->closestPointOnPoly(last, target, end, nullptr))) return;
    constexpr int kMax = 512;
    dtPolyRef polys[kMax];
    int found = 0;
    // From here distances are to the destination itself, not its projection on the mesh.
    ToDt(a.destination_, target);
    // Spreads through linked polygons from the path's last one, so candidates are connected to it.
    // With the end 3 units short and a radius of 0.5, the circle reaches 6.5.
    query->findPolysAroundCircle(last, end, 2.f * dtVdist(end, target) + a.radius, &filter, polys, nullptr,
                                 nullptr, &found, kMax);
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
    // Bypasses Request, which would project the destination again and clear refined_.
    crowd->requestMoveTarget(a.crowdIndex_, bestRef, at);
}

// Between steps Update shows agents ahead of their crowd position; this moves the crowd position
// up to the shown one, along the corridor. Without a corridor nothing changes.
void NavigationSystem::Impl::SettleAtShown(NavMeshAgent& a, dtCrowdAgent* ag) {
    float shown[3];
    ToDt(Feet(a), shown);
    if (ag->corridor.getPathCount() > 0 && ag->corridor.movePosition(shown, query, &filter))
        dtVcopy(ag->npos, ag->corridor.getPos());
}

// The crowd accelerates vel towards nvel, which is derived from dvel, so all three are cleared.
void NavigationSystem::Impl::Halt(dtCrowdAgent* ag) {
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

// Horizontal length of the way left. Until a path is ready it is the straight line to the
// destination. From (0,0) by corners (3,0) and (3,4) it is 3 + 4 = 7; if the last corner is not
// the path's end, the straight line from there to the target is added.
float NavigationSystem::Impl::Remaining(const NavMeshAgent& a) const {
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

// First takes in outside changes (placement, moves, settings), then steers when a step is due,
// then writes transforms.
void NavigationSystem::Impl::Update(float dt) {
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
    // The tolerance lets two frames of 1/60 s make a step even if their sum rounds to just under
    // 1/30.
    const bool step = sinceStep >= kCrowdStep - 1e-6f;
    if (step) {
        crowd->update(std::min(sinceStep, kMaxCrowdStep), nullptr);
        // Time beyond the cap is dropped, not caught up: after a 0.25 s frame the crowd advances
        // 0.1 s.
        sinceStep = 0;
    }
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
        // Before the velocity is read, since arriving halts the agent.
        if (step) AfterStep(*a, ag);
        Vec3 v = a->isStopped() ? Vec3(0, 0, 0) : FromDt(ag->vel);
        if (a->isStopped()) Halt(ag);
        a->velocity_ = v;
        Transform& t = a->transform();
        // sinceStep is 0 right after a step; 1/60 s later an agent at speed 3 is shown 0.05 ahead
        // of its crowd position.
        if (a->updatePosition) t.SetPosition(FromDt(ag->npos) + v * sinceStep + Vec3(0, a->baseOffset, 0));
        Vec3 flat(v.x, 0, v.z);
        if (a->updateRotation && glm::length(flat) > 0.1f)
            t.SetRotation(TurnTowards(t.rotation(), glm::normalize(flat), a->angularSpeed * dt));
        // Read after both writes above, so the next Update does not take them for a move by
        // someone else.
        a->writtenVersion_ = t.version();
    }
}

void NavigationSystem::Impl::AfterStep(NavMeshAgent& a, dtCrowdAgent* ag) {
    const bool following = a.hasPath_ && !a.arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    if (following && ag->partial && !a.refined_) Refine(a, ag);
    // With a radius of 0.5 the final approach starts at 1.1 units. An agent not following a path
    // keeps its last value.
    bool finalApproach = following ? Remaining(a) < a.radius * 2 + 0.1f : a.finalApproach_;
    bool crowded = ag->nneis > 0;
    if (finalApproach != a.finalApproach_ || crowded != a.crowded_) {
        a.finalApproach_ = finalApproach;
        a.crowded_ = crowded;
        ApplyParams(a);
    }
    if (following) {
        bool atEnd = ag->ncorners == 0 || (ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END));
        // Distance alone is not enough: with a stoppingDistance of 3 and 2.5 left around a corner,
        // the agent goes on until only the end lies ahead. After arrival hasPath_ stays true and
        // arrived_ ends the following.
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

void NavigationSystem::Impl::ApplyParams(NavMeshAgent& a) {
    if (!crowd || a.crowdIndex_ < 0) return;
    dtCrowdAgentParams p = Params(a);
    crowd->updateAgentParameters(a.crowdIndex_, &p);
    a.applied_ = Applied(a);
}

// Takes a fresh slot at `to`, which drops the old corridor, so an unfinished path is planned again
// from there. If no mesh is near, the agent stays unplaced.
bool NavigationSystem::Impl::Warp(NavMeshAgent& a, const Vec3& to) {
    if (!crowd) return false;
    bool had = a.hasPath_ && !a.arrived_;
    Unplace(a);
    if (!Place(a, to)) return false;
    a.writtenVersion_ = ~0ull;
    if (had) Request(a, true);
    return true;
}

}  // namespace ash
