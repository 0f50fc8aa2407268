#pragma once
// Walks its object over the level's navigation mesh towards a destination, steering around the other
// agents of the level (they share one crowd). An unreachable or off-mesh destination takes the agent as
// near as it can get. Asking again for nearly the same destination does not plan a new path.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ash {

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;
    float angularSpeed = 120.f;  // degrees per second, turning to face the way it walks
    float acceleration = 8.f;
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2.f;
    float baseOffset = 0;  // the object's origin above the mesh surface
    bool updatePosition = true;
    bool updateRotation = true;
    bool obstacleAvoidance = true;

    // False when the agent is not on a mesh (none baked, or too far from it).
    bool SetDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    void SetDestinationProperty(const Vec3& target) { SetDestination(target); }
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);
    // Forgets the destination and stands still.
    void ResetPath();
    // Moves the agent to a point of the mesh without walking.
    bool Warp(const Vec3& position);

    Vec3 velocity() const { return velocity_; }
    // Along the path to the destination; 0 without one.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavigationSystem;
    int crowdIndex_ = -1;
    Vec3 destination_{0, 0, 0};  // as asked
    Vec3 requested_{0, 0, 0};    // where the current path was planned to
    bool hasPath_ = false;
    bool stopped_ = false;
    bool pendingRequest_ = false;  // a destination waits for the agent to be (re)placed or resumed
    bool arrived_ = false;
    bool refined_ = false;        // an unreachable destination was replaced by the nearest reachable point
    bool finalApproach_ = false;  // the last stretch, walked without steering round the mesh's edges
    bool crowded_ = false;        // other agents are near: steer round them
    Vec3 velocity_{0, 0, 0};
    uint64_t writtenVersion_ = ~0ull;  // transform version after our last write
    uint64_t placeTriedVersion_ = ~0ull;
    struct Applied {
        float speed = -1, acceleration = -1, radius = -1, height = -1;
        bool avoidance = false, stopped = false, finalApproach = false, crowded = false;
        bool operator==(const Applied&) const = default;
    } applied_;
};

}  // namespace ash
