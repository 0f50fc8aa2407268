#pragma once
// The physics service of the frame loop: keeps colliders in step with their transforms and raises
// trigger enter/exit after every fixed step. Colliders and queries find it on their own.
#include "platform/core/Engine.h"

#include <cstddef>
#include <memory>

namespace ash {

namespace physics {
class World;
}

class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    const char* name() const override { return "Physics"; }
    // After navigation and animation have moved things in PostUpdate.
    int order() const override { return 100; }
    void FixedStep(float dt) override;
    void PostUpdate() override;

    // Colliders in the world, and trigger pairs currently in contact.
    size_t colliderCount() const;
    size_t triggerPairCount() const;

  private:
    std::unique_ptr<physics::World> world_;
};

}  // namespace ash
