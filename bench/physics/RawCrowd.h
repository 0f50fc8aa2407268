#pragma once
// The peer of the crowd benchmarks: bare Detour steering the same agents on the same mesh.
#include "platform/core/Math.h"
#include "platform/navigation/NavInternal.h"
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <vector>

namespace ash::bench {

// Raw Detour: a crowd on the same mesh with the same agents, the same avoidance settings and the same
// 30-a-second steering, every agent's target planned afresh whenever it has moved 2 units. Avoidance
// and separation are on for every agent (bare Detour has no notion of an agent being alone).
struct RawCrowd {
    dtCrowd* crowd = dtAllocCrowd();
    float sinceStep = 0;
    bool requested = false;
    Vec3 lastRequest{0, 0, 0};

    RawCrowd(dtNavMesh* mesh, const std::vector<NavMeshAgent*>& agents) {
        crowd->init(static_cast<int>(agents.size()), 2.f, mesh);
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = 5;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &p);
        for (NavMeshAgent* a : agents) {
            dtCrowdAgentParams ap{};
            ap.radius = a->radius;
            ap.height = a->height;
            ap.maxAcceleration = a->acceleration;
            ap.maxSpeed = a->speed;
            ap.collisionQueryRange = ap.radius * 6.f;
            ap.pathOptimizationRange = ap.radius * 30.f;
            ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            ap.separationWeight = 2.f;
            Vec3 at = a->transform().position();
            float pos[3] = {at.x, at.y, at.z};
            crowd->addAgent(pos, &ap);
        }
    }
    ~RawCrowd() { dtFreeCrowd(crowd); }
    RawCrowd(const RawCrowd&) = delete;
    RawCrowd& operator=(const RawCrowd&) = delete;

    void Frame(const Vec3& goal, float dt) {
        const float ext[3] = {2, 4, 2}, at[3] = {goal.x, goal.y, goal.z};
        dtPolyRef ref = 0;
        float nearest[3];
        crowd->getNavMeshQuery()->findNearestPoly(at, ext, crowd->getFilter(0), &ref, nearest);
        // The same rule as the project's: a new plan once the target has moved 2 units from the last one.
        if (ref && (!requested || glm::length(goal - lastRequest) > 2.f)) {
            for (int i = 0; i < crowd->getAgentCount(); ++i)
                if (crowd->getAgent(i)->active) crowd->requestMoveTarget(i, ref, nearest);
            requested = true;
            lastRequest = goal;
        }
        sinceStep += dt;
        if (sinceStep >= 1.f / 30.f - 1e-6f) {
            crowd->update(std::min(sinceStep, 0.1f), nullptr);
            sinceStep = 0;
        }
    }
    size_t Moving() const {
        size_t n = 0;
        for (int i = 0; i < crowd->getAgentCount(); ++i)
            n += glm::length(nav::FromDt(crowd->getAgent(i)->vel)) > 0.1f;
        return n;
    }
};

}  // namespace ash::bench
