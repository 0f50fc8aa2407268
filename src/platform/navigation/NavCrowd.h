#pragma once
// Private to platform/navigation: the navigation system's state, the running mesh and the crowd of agents
// steered on it.
#include "platform/navigation/NavInternal.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

#include <DetourCrowd.h>

#include <memory>
#include <vector>

namespace ash {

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
    // A bake of the running scene after it changed shape, built a few tiles a frame.
    std::unique_ptr<NavMeshBakeJob> rebake;
    uint64_t pathRequests = 0;
    float sinceStep = 0;  // time since the crowd last moved
    // Where the last destination met the mesh: a crowd chasing one target asks for the same point often.
    struct Projection {
        Vec3 from{kInf};
        dtPolyRef ref = 0;
        Vec3 to{0, 0, 0};
    } lastProjection;

    ~Impl() { Release(); }
    void Release();
    bool MakeCrowd(int cap);
    dtCrowdAgentParams Params(const NavMeshAgent& a) const;
    Vec3 Feet(const NavMeshAgent& a) const { return a.transform().position() - Vec3(0, a.baseOffset, 0); }

    // Puts the agent into the crowd at the mesh point nearest to it.
    bool Place(NavMeshAgent& a, const Vec3& at);
    void Unplace(NavMeshAgent& a);
    int ActiveAgents() const;

    // More agents than slots: a bigger crowd, everyone placed again where they stand.
    void Grow();
    static NavMeshAgent::Applied Applied(const NavMeshAgent& a);
    bool Project(const Vec3& p, dtPolyRef& ref, Vec3& nearest);
    bool Request(NavMeshAgent& a, bool force);

    // The path reaches only part of the way. Near its end, tell an unreachable destination from a search
    // that merely ran out of nodes: search again from here. Unreachable: aim at the reachable point nearest
    // the destination (no farther from where the search ended than twice the destination is).
    void Refine(NavMeshAgent& a, dtCrowdAgent* ag);

    // Where the agent stands now is what its transform shows: the crowd's position plus the stretch walked
    // since the last step. Standing still, it must stay there.
    void SettleAtShown(NavMeshAgent& a, dtCrowdAgent* ag);
    void Halt(dtCrowdAgent* ag);

    // Along the path, measured on the ground plane: the mesh's heights are only as exact as its cells.
    float Remaining(const NavMeshAgent& a) const;
    void Update(float dt);

    // Bookkeeping after the crowd moved: unreachable goals, the last stretch, arrival.
    void AfterStep(NavMeshAgent& a, dtCrowdAgent* ag);
    void ApplyParams(NavMeshAgent& a);
    bool Warp(NavMeshAgent& a, const Vec3& to);
};

}  // namespace ash
