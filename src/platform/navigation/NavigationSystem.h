#pragma once
// The navigation service of the frame loop: the running level's mesh and its crowd of agents, which
// it moves after Update. The crowd steers 30 times a second; in the frames between, agents move on along
// their velocity. Meshes baked while a scene loads are put in use when that scene starts.
#include "platform/core/Engine.h"

#include <cstdint>
#include <memory>

namespace ash {

struct NavMeshData;
class NavMeshAgent;

class NavigationSystem : public EngineSystem {
  public:
    NavigationSystem();
    ~NavigationSystem() override;

    const char* name() const override { return "Navigation"; }
    // Before physics picks up the moved agents.
    int order() const override { return 50; }
    void PostUpdate() override;
    void SceneChanged(Scene& scene) override;

    static NavigationSystem* Current();

    void Install(std::shared_ptr<NavMeshData> mesh);
    // The mesh baked for the scene a load is putting in use (null: none); it goes in use with the scene
    // change that follows, and any scene change without one removes the mesh.
    void SetNextSceneMesh(std::shared_ptr<NavMeshData> mesh);
    const std::shared_ptr<NavMeshData>& mesh() const;

    // Bakes the running scene again over the next frames (a door slid open, a wall sank) and puts the
    // new mesh in use when it is done; agents keep their destinations. A request while one runs starts
    // it over from the scene as it is then. Nothing happens in a scene without a mesh.
    void RequestRebake();
    bool rebaking() const;

    // Paths planned from scratch so far (small moves of a destination only adjust the path's end).
    uint64_t pathRequests() const;
    size_t agentCount() const;

    // Agent plumbing.
    void Register(NavMeshAgent& a);
    void Unregister(NavMeshAgent& a);
    bool Request(NavMeshAgent& a, bool force);
    void Stop(NavMeshAgent& a);
    bool Warp(NavMeshAgent& a, const Vec3& position);
    void ApplyParams(NavMeshAgent& a);
    float RemainingDistance(const NavMeshAgent& a) const;
    bool PathPending(const NavMeshAgent& a) const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ash
